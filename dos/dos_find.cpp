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
// directories are asked for.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

#include "dos/dos_state.h"
#include "dos/host_directory.h"

namespace fvx {

namespace {

struct SearchCursor {
  std::vector<SearchRec> dots;  // "." and "..", when they match
  std::size_t next_dot = 0;
  std::shared_ptr<const NameView> view;  // null once the walk is over
  std::unique_ptr<HostDirectory> dir;
  std::string mask;
  std::uint8_t attr = 0;
  bool directories_only = false;
  std::size_t next = 0;  // in the view's 8.3 order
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
  rec.size = static_cast<std::int32_t>(std::min<std::int64_t>(status.size, std::numeric_limits<std::int32_t>::max()));
  rec.name = std::move(name);
  return rec;
}

EntryStatus DotStatus(const struct stat& st) {
  return {dosattr::kDirectory, st.st_mode, 0, st.st_mtime};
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

// The next match of the walk, examining entries until one is returned.
std::optional<SearchRec> NextMatch(SearchCursor& c) {
  if (c.next_dot < c.dots.size()) return c.dots[c.next_dot++];
  while (c.view != nullptr && c.next < c.view->Size()) {
    const std::size_t i = c.next++;
    const dosnames::NameEntry& entry = c.view->InDosOrder(i);
    if (!dosnames::MatchesMask(c.mask, entry.dos)) continue;
    if (entry.host.starts_with('.') && (c.attr & dosattr::kHidden) == 0) continue;
    if (RuledOut(c.view->TypeInDosOrder(i), c.attr, c.directories_only)) continue;
    std::optional<EntryStatus> status =
        c.directories_only ? c.dir->ExamineDirectory(entry.host) : c.dir->Examine(entry.host);
    if (status && AttributesAsked(status->attr, c.attr)) return MakeRec(*status, entry.dos);
  }
  c.view.reset();  // the walk is over: let the directory go
  c.dir.reset();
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

DosError StartFind(const std::string& mask, std::uint8_t attr, bool directories_only, SearchRec& rec) {
  const DosState& state = CurrentDosState();
  rec.cursor.reset();
  const auto split = mask.find_last_of("\\/:");
  const std::string dir_part = split == std::string::npos ? std::string{} : mask.substr(0, split + 1);
  const std::string name_part = split == std::string::npos ? mask : mask.substr(split + 1);
  if (name_part.empty()) return doserr::kFileNotFound;

  const HostTarget dir = state.Resolve(dir_part);
  if (dir.error == doserr::kInvalidDrive) return dir.error;
  if (!dir.IsDirectory()) return doserr::kPathNotFound;

  if (attr == dosattr::kVolume) return doserr::kNoMoreFiles;  // no volume labels are produced

  int error = 0;
  auto view = state.names.View(dir.host, &error);
  if (error != 0) return doserr::kAccessDenied;
  auto cursor = std::make_shared<SearchCursor>();

  if (!dir.IsRoot() && (attr & dosattr::kDirectory) != 0) {
    // The walk to the directory went through its parent: `dir.dir` is it.
    struct stat parent {};
    stat(dir.dir.c_str(), &parent);
    for (const auto& [name, st] : {std::pair{".", dir.st}, std::pair{"..", parent}}) {
      if (dosnames::MatchesMask(name_part, name)) cursor->dots.push_back(MakeRec(DotStatus(st), name));
    }
  }

  cursor->view = std::move(view);
  cursor->dir = std::make_unique<HostDirectory>(state.drives.at(dir.dos.drive).root, dir.host, &state.writes);
  cursor->mask = name_part;
  cursor->attr = attr;
  cursor->directories_only = directories_only;
  rec.cursor = std::move(cursor);
  const DosError first = Deliver(rec);
  if (first != doserr::kOk) rec.cursor.reset();
  return first;
}

}  // namespace

DosError FindFirst(const std::string& mask, std::uint8_t attr, SearchRec& rec) {
  return StartFind(mask, attr, false, rec);
}

DosError FindFirstDirectory(const std::string& mask, std::uint8_t attr, SearchRec& rec) {
  return StartFind(mask, attr | dosattr::kDirectory, true, rec);
}

DosError FindNext(SearchRec& rec) { return Deliver(rec); }

}  // namespace fvx
