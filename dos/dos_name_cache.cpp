// The kept 8.3 views; see dos_name_cache.h for when a view may be reused.
#include "dos/dos_name_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "dos/dos_state.h"
#include "dos/name_order.h"

namespace fvx {

namespace {

using dosnames::NameEntry;

unsigned char UpperByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool EqualUpper(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperByte(x) == UpperByte(y); });
}

// FNV-1a of the ASCII upper-case form.
std::uint32_t UpperHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) hash = (hash ^ UpperByte(c)) * 16777619u;
  return hash;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The directory was last changed at least the margin before `now`.
bool Settled(const timespec& modified, const timespec& now) {
  const auto margin = static_cast<time_t>(NameCache::kSettledMargin.count());
  return modified.tv_sec < now.tv_sec - margin ||
         (modified.tv_sec == now.tv_sec - margin && modified.tv_nsec <= now.tv_nsec);
}

// The names of host directory `dir` with their readdir types, straight
// into one table; `error` gets errno when it cannot be read (the table is
// then empty), else 0. `size` is the directory's size on the host when
// known, else -1. Read with getdents64 into a buffer of our own: opendir
// would take the directory's status once more, for every directory a tree
// walks.
dosnames::ShortNameTable ReadNames(const std::string& dir, off_t size, int& error) {
  dosnames::ShortNameTable names;
  error = 0;
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return names;
  }
  struct stat st {};
  if (size < 0 && fstat(fd, &st) == 0) size = st.st_size;
  // A directory's size on the host is about what its entries take on
  // disk, a few bytes more per name than its record here; room for that
  // much is only address space until it is written, and adding the names
  // then never copies the ones added before (a copy would leave the old
  // block resident beside the new one).
  if (size > 0) {
    constexpr off_t kMostReserved = off_t{64} << 20;
    const auto bytes = static_cast<std::size_t>(std::min(size, kMostReserved));
    names.Reserve(bytes / 12, bytes);
  }
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got <= 0) break;  // an error here ends the listing, as readdir's would
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
      const std::string_view name = e->d_name;
      if (name != "." && name != "..") names.Add(name, e->d_type);
      at += e->d_reclen;
    }
  }
  close(fd);
  names.Finish();
  return names;
}

}  // namespace

// The 8.3 order is found on small fixed-size keys rather than through the
// entries' strings (see name_order.h). Only the entries with an alias are
// indexed by their upper-cased host name: a lookup that reaches the index
// found no such 8.3 name, so no entry whose 8.3 name is its upper-cased
// host name can answer it. In a directory of plain names the index is
// empty.
NameView::NameView(dosnames::ShortNameTable names) : names_(std::move(names)) { Index(); }

NameView::NameView(const std::vector<NameEntry>& entries) {
  for (const NameEntry& e : entries) names_.Add(e.host);
  names_.Finish();
  Index();
}

void NameView::Index() {
  const auto count = static_cast<std::uint32_t>(names_.Size());
  by_dos_ = ByteOrder(count, [this](std::size_t i) { return names_.Dos(i); });
  for (std::uint32_t i = 0; i < count; ++i) {
    if (names_.HasAlias(i)) by_upper_host_.emplace_back(UpperHash(names_.Host(i)), i);
  }
  std::sort(by_upper_host_.begin(), by_upper_host_.end());
}

std::optional<NameRef> NameView::FindByDosName(std::string_view dos_name) const {
  const std::string upper = dosnames::AsciiUpper(dos_name);
  if (upper.size() <= dosnames::ShortNameTable::kDosMax) {
    const auto dos = std::lower_bound(by_dos_.begin(), by_dos_.end(), upper, [this](std::uint32_t i, const std::string& key) {
      char name[dosnames::ShortNameTable::kDosMax];
      return std::string_view(name, names_.DosInto(i, name)) < key;
    });
    if (dos != by_dos_.end() && names_.DosEquals(*dos, upper)) return At(*dos);
  }
  // Case twins share a hash; the pairs of one hash are in order of position,
  // so the first that matches is the byte-first twin.
  const std::uint32_t hash = UpperHash(upper);
  for (auto it = std::lower_bound(by_upper_host_.begin(), by_upper_host_.end(), std::pair{hash, 0u});
       it != by_upper_host_.end() && it->first == hash; ++it) {
    if (EqualUpper(names_.Host(it->second), upper)) return At(it->second);
  }
  return std::nullopt;
}

std::optional<NameRef> NameView::FindByHostName(std::string_view host_name) const {
  std::size_t low = 0;
  std::size_t high = names_.Size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (names_.Host(mid) < host_name) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low < names_.Size() && names_.Host(low) == host_name) return At(low);
  return std::nullopt;
}

std::shared_ptr<const NameView> NameCache::View(const std::string& dir, int* error) {
  struct stat st {};
  return Build(dir, stat(dir.c_str(), &st) == 0 ? &st : nullptr, error);
}

std::shared_ptr<const NameView> NameCache::View(const std::string& dir, const struct stat& st, int* error) {
  return Build(dir, &st, error);
}

std::shared_ptr<const NameView> NameCache::KeptView(const struct stat& st) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->device != st.st_dev || it->inode != st.st_ino) continue;
    if (SameTime(it->modified, st.st_mtim)) {
      it->last_use = ++uses_;
      return it->view;
    }
    kept_.erase(it);  // changed since it was listed
    break;
  }
  return nullptr;
}

std::shared_ptr<const NameView> NameCache::ViewInUse(const struct stat& st) {
  std::erase_if(in_use_, [&](const InUse& u) {
    return u.view.expired() ||
           (u.device == st.st_dev && u.inode == st.st_ino && !SameTime(u.modified, st.st_mtim));
  });
  for (const InUse& u : in_use_) {
    if (u.device == st.st_dev && u.inode == st.st_ino) return u.view.lock();
  }
  return nullptr;
}

// `st` is the directory's status, or null when it could not be taken.
std::shared_ptr<const NameView> NameCache::Build(const std::string& dir, const struct stat* known, int* error) {
  if (error != nullptr) *error = 0;
  if (known != nullptr) {
    if (auto view = KeptView(*known)) return view;
    if (auto view = ViewInUse(*known)) return view;
  }

  // The time of the directory is taken before it is read: an entry made
  // while it is read changes the time, and the next lookup lists it again.
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  int listed = 0;
  auto view = std::make_shared<const NameView>(ReadNames(dir, known != nullptr ? known->st_size : -1, listed));
  ++built_;
  if (listed != 0) {
    if (error != nullptr) *error = listed;
    return view;
  }
  if (known != nullptr && Settled(known->st_mtim, now)) {
    Keep(Kept{dir, known->st_dev, known->st_ino, known->st_mtim, ++uses_, view});
  } else if (known != nullptr) {
    in_use_.push_back(InUse{dir, known->st_dev, known->st_ino, known->st_mtim, view});
  }
  return view;
}

void NameCache::Keep(Kept kept) {
  kept_.push_back(std::move(kept));
  std::size_t names = 0;
  for (const Kept& k : kept_) names += k.view->Size();
  // Least recently used out; the view just kept stays even when it alone
  // is over the bound.
  while (kept_.size() > 1 && (kept_.size() > kMaxViews || names > kMaxNames)) {
    const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                         [](const Kept& a, const Kept& b) { return a.last_use < b.last_use; });
    names -= oldest->view->Size();
    kept_.erase(oldest);
  }
}

void NameCache::Forget(const std::string& dir) {
  const int saved = errno;  // callers report the errno of the change they made
  struct stat st {};
  const bool known = stat(dir.c_str(), &st) == 0;
  const auto same = [&](const auto& k) {
    return k.dir == dir || (known && k.device == st.st_dev && k.inode == st.st_ino);
  };
  std::erase_if(kept_, same);
  std::erase_if(in_use_, same);
  errno = saved;
}

}  // namespace fvx
