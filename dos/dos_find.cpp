// Find first / find next over a host directory.
//
// FindFirst takes the directory's 8.3 view (kept by the name cache while
// the directory is unchanged) with the readdir type of every name, and the
// search then walks it in the order of the 8.3 names, the same on every
// read. An entry is examined (one statx, and access() only where its status
// does not settle the write test) when the walk reaches it, and only when
// its name, the name's leading dot and its readdir type leave it a chance
// of being returned: a find for files never examines a directory, a find
// for directories never a file. So a find costs what it returns, and a
// caller that stops early pays for no more. Entries made meanwhile are not
// seen; one removed meanwhile is seen as a system entry, as it is when it
// cannot be examined. "." and ".." come first in a subdirectory when
// directories are asked for. In a directory of thousands of names the
// entries ahead of the walk are examined in growing batches on a few
// threads (ExamineAhead), with the same statuses.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "dos/dos_state.h"
#include "dos/host_directory.h"

namespace fvx {

// One directory's view, open, with what has been examined of its entries.
// The walk of a directories-only find is shared by the others in progress
// over the same directory: one started while another is still open (the
// tree entering a symlink that leads back up, BIN\X11 -> BIN, a dozen
// levels deep) takes the statuses the outer one took instead of examining
// every entry again. It lives as long as its finds. A find for files has a
// walk of its own, so the statuses a listing shows are always taken afresh;
// its names may come from the view a find still open over the same
// unchanged directory holds (see dos_name_cache.h).
struct DirectoryWalk {
  DirectoryWalk(std::shared_ptr<const NameView> v, const std::string& root, const std::string& path,
                const WriteAccess* writes, bool only_directories)
      : view(std::move(v)), dir(root, path, writes), directories_only(only_directories) {}

  bool Examined(std::size_t i) const { return !slots.empty() && slots[i] != 0; }
  // Entry i's place in `statuses`, made now when it has none; only on the
  // walk's own thread.
  std::size_t Reserve(std::size_t i) {
    if (slots.empty()) slots.assign(view->Size(), 0);
    if (slots[i] == 0) {
      statuses.emplace_back();
      slots[i] = static_cast<std::uint32_t>(statuses.size());
    }
    return slots[i] - 1;
  }
  // Examines entry i into its place; places of different entries may be
  // filled on several threads at once.
  void Fill(std::size_t i, std::size_t place) {
    const std::string_view host = view->InDosOrder(i).host;
    statuses[place] = directories_only ? dir.ExamineDirectory(host, view->TypeInDosOrder(i)) : dir.Examine(host);
  }
  std::optional<EntryStatus> Examine(std::size_t i) {
    if (!Examined(i)) Fill(i, Reserve(i));
    return statuses[slots[i] - 1];
  }

  std::shared_ptr<const NameView> view;
  HostDirectory dir;
  bool directories_only;
  // What has been examined, compactly, since a find may stop after a few
  // entries of 100,000: by position in the view's 8.3 order 0 (not yet) or
  // 1 + the place in `statuses`, which holds nullopt for an entry that is
  // no directory in a directories-only walk. `slots` is made when the first
  // entry is examined.
  std::vector<std::uint32_t> slots;
  std::vector<std::optional<EntryStatus>> statuses;
};

namespace {

// In a directory of many names the entries the walk will reach are
// examined ahead of it in batches, on a few threads (each examination is a
// system call or two that waits on the file system, not on this process).
// The batches grow from kFirstBatch, so a find that stops early pays for
// few more than it returned.
constexpr std::size_t kParallelNames = 2048;
constexpr std::size_t kFirstBatch = 512;
constexpr std::size_t kLastBatch = 8192;
constexpr std::size_t kPerThread = 128;  // the least a thread is started for
constexpr unsigned kMaxThreads = 8;

struct SearchCursor {
  std::vector<SearchRec> dots;  // "." and "..", when they match
  std::size_t next_dot = 0;
  std::shared_ptr<DirectoryWalk> walk;  // null once the walk is over
  // The directory's view, held while the search record lives: a find
  // started meanwhile over the same unchanged directory shares it.
  std::shared_ptr<const NameView> view;
  // Where a directories-only find is, for the finds started inside it.
  std::shared_ptr<const ResolvedDirectory> where;
  std::array<char, 11> mask{};  // in FcbForm
  std::uint8_t attr = 0;
  bool directories_only = false;
  std::size_t next = 0;  // in the view's 8.3 order
  std::size_t batch = kFirstBatch;  // entries the next look ahead examines
  std::size_t ahead = 0;  // where the last look ahead stopped
};

// Host time to DOS packed time (low 16 bits) and date (high 16 bits), in
// local time, clamped to the years a DOS date can hold.
std::uint32_t PackDosTime(std::time_t when) {
  std::tm tm {};
  if (localtime_r(&when, &tm) == nullptr || tm.tm_year < 80) return 0x0021u << 16;  // 1980-01-01 00:00
  if (tm.tm_year > 207) {
    // 2107-12-31 23:59:58
    return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  }
  const auto date = static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const auto time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

SearchRec MakeRec(const EntryStatus& status, std::string name) {
  SearchRec rec;
  rec.attr = status.attr;
  rec.time_date = PackDosTime(status.modified);
  rec.size = status.size;
  rec.name = std::move(name);
  rec.identity = status.identity;
  return rec;
}

EntryStatus DotStatus(const struct stat& st) {
  return {dosattr::kDirectory, st.st_mode, 0, st.st_mtime,
          {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}};
}

// Hidden, system and directory entries only when their bits are asked for.
bool AttributesAsked(std::uint8_t entry, std::uint8_t asked) {
  constexpr std::uint8_t kSpecial = dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory;
  return (entry & kSpecial & ~asked) == 0;
}

// What the readdir type alone tells: the entry is sure to be left out. A
// symlink and an unknown type tell nothing; a regular file is still
// examined for its time and size.
bool RuledOut(unsigned char type, std::uint8_t asked, bool directories_only) {
  switch (type) {
    case DT_DIR: return (asked & dosattr::kDirectory) == 0;
    case DT_REG: return directories_only;
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK: return directories_only || (asked & dosattr::kSystem) == 0;
    default: return false;
  }
}

// Whether the walk examines entry i at all: its name, the name's leading
// dot and its readdir type leave it a chance of being returned.
bool Candidate(const SearchCursor& c, std::size_t i) {
  const NameRef entry = c.walk->view->InDosOrder(i);
  if (!dosnames::MatchesFcbMask(c.mask, entry.dos)) return false;
  if (entry.host.starts_with('.') && (c.attr & dosattr::kHidden) == 0) return false;
  return !RuledOut(c.walk->view->TypeInDosOrder(i), c.attr, c.directories_only);
}

// Examines the next batch of candidates from entry i on, on a few threads.
void ExamineAhead(SearchCursor& c, std::size_t i) {
  DirectoryWalk& walk = *c.walk;
  std::vector<std::size_t> batch;
  std::size_t j = i;
  for (; j < walk.view->Size() && batch.size() < c.batch; ++j) {
    if (!walk.Examined(j) && Candidate(c, j)) batch.push_back(j);
  }
  c.ahead = j;
  c.batch = std::min(2 * c.batch, kLastBatch);
  const auto threads = static_cast<unsigned>(std::min<std::size_t>(
      {std::max(std::thread::hardware_concurrency(), 1u), kMaxThreads, batch.size() / kPerThread}));
  if (threads < 2) return;  // the walk examines them one by one
  walk.dir.Prepare();
  std::vector<std::size_t> places(batch.size());
  for (std::size_t k = 0; k < batch.size(); ++k) places[k] = walk.Reserve(batch[k]);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t k; (k = next.fetch_add(1)) < batch.size();) walk.Fill(batch[k], places[k]);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

// The next match of the walk, examining entries until one is returned.
std::optional<SearchRec> NextMatch(SearchCursor& c) {
  if (c.next_dot < c.dots.size()) return c.dots[c.next_dot++];
  while (c.walk != nullptr && c.next < c.walk->view->Size()) {
    const std::size_t i = c.next++;
    if (!Candidate(c, i)) continue;
    if (i >= c.ahead && !c.walk->Examined(i) && c.walk->view->Size() >= kParallelNames) {
      ExamineAhead(c, i);
    }
    const std::optional<EntryStatus> status = c.walk->Examine(i);
    if (status && AttributesAsked(status->attr, c.attr)) return MakeRec(*status, c.walk->view->InDosOrder(i).dos);
  }
  c.walk.reset();  // the walk is over: let the directory go
  c.where.reset();
  return std::nullopt;
}

DosError Deliver(SearchRec& rec) {
  auto* cursor = static_cast<SearchCursor*>(rec.cursor.get());
  if (cursor == nullptr) return doserr::kNoMoreFiles;
  std::optional<SearchRec> match = NextMatch(*cursor);
  if (!match) return doserr::kNoMoreFiles;
  auto keep = std::move(rec.cursor);
  rec = std::move(*match);
  rec.cursor = std::move(keep);
  return doserr::kOk;
}

// The deepest directory of a directories-only find in progress that lies
// above `path`'s last name, or null.
std::shared_ptr<const ResolvedDirectory> InnermostOpenAbove(const DosState& state, const DosPath& path) {
  std::erase_if(state.open_directories, [](const auto& w) { return w.expired(); });
  std::shared_ptr<const ResolvedDirectory> best;
  for (const auto& weak : state.open_directories) {
    auto open = weak.lock();
    if (open->Above(path) && (best == nullptr || open->dos.parts.size() > best->dos.parts.size())) best = std::move(open);
  }
  return best;
}

// For a directories-only find the walk in progress over `view` on the same
// drive root, else a new one.
std::shared_ptr<DirectoryWalk> WalkFor(const DosState& state, std::shared_ptr<const NameView> view,
                                       const std::string& root, const std::string& path, bool directories_only) {
  if (!directories_only) return std::make_shared<DirectoryWalk>(std::move(view), root, path, &state.writes, false);
  std::erase_if(state.walks, [](const std::weak_ptr<DirectoryWalk>& w) { return w.expired(); });
  for (const auto& weak : state.walks) {
    auto walk = weak.lock();
    if (walk->view == view && walk->dir.Root() == root) return walk;
  }
  auto walk = std::make_shared<DirectoryWalk>(std::move(view), root, path, &state.writes, true);
  state.walks.push_back(walk);
  return walk;
}

}  // namespace

DosError FindFirst(const std::string& mask, std::uint8_t attr, SearchRec& rec, bool directories_only) {
  const DosState& state = CurrentDosState();
  rec.cursor.reset();
  const auto split = mask.find_last_of("\\/:");
  const std::string dir_part = split == std::string::npos ? std::string{} : mask.substr(0, split + 1);
  const std::string name_part = split == std::string::npos ? mask : mask.substr(split + 1);
  if (name_part.empty()) return doserr::kFileNotFound;

  const auto parsed = state.Parse(dir_part);
  if (!parsed) return doserr::kInvalidDrive;
  const auto from = directories_only ? InnermostOpenAbove(state, *parsed) : nullptr;
  const HostTarget dir = state.Resolve(*parsed, from.get());
  if (dir.error == doserr::kInvalidDrive) return dir.error;
  if (!dir.IsDirectory()) return doserr::kPathNotFound;

  if (attr == dosattr::kVolume) return doserr::kNoMoreFiles;  // no volume labels are produced

  int error = 0;
  auto view = state.names.View(dir.host, dir.st, &error);
  if (error != 0) return doserr::kAccessDenied;
  auto cursor = std::make_shared<SearchCursor>();

  if (!dir.IsRoot() && (attr & dosattr::kDirectory) != 0) {
    // The walk to the directory went through its parent: `dir.dir` is it.
    for (const auto& [name, st] : {std::pair{".", dir.st}, std::pair{"..", dir.dir_st}}) {
      if (dosnames::MatchesMask(name_part, name)) cursor->dots.push_back(MakeRec(DotStatus(st), name));
    }
  }

  if (directories_only) {
    cursor->where = std::make_shared<const ResolvedDirectory>(ResolvedDirectory{dir.dos, dir.real, dir.st});
    state.open_directories.push_back(cursor->where);
  }
  cursor->view = view;
  cursor->walk = WalkFor(state, std::move(view), state.drives.at(dir.dos.drive).root, dir.host, directories_only);
  cursor->mask = dosnames::FcbForm(name_part);
  cursor->attr = attr;
  cursor->directories_only = directories_only;
  rec.cursor = std::move(cursor);
  const DosError first = Deliver(rec);
  if (first != doserr::kOk) rec.cursor.reset();
  return first;
}

DosError FindNext(SearchRec& rec) { return Deliver(rec); }

}  // namespace fvx
