// Find first / find next over a host directory.
//
// FindFirst reads the directory's 8.3 view once (kept by the name cache
// while the directory is unchanged), keeps the matches in the search's
// cursor and hands them out one per call: a listing is a snapshot, so
// entries made or removed while the viewer walks it change nothing, and the
// order is the order of the 8.3 names, the same on every read. "." and ".."
// come first in a subdirectory when directories are asked for.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "dos/dos_state.h"

namespace fvx {

namespace {

struct SearchCursor {
  std::vector<SearchRec> matches;
  std::size_t next = 0;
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

SearchRec MakeRec(std::uint8_t attr, const struct stat& st, std::string name) {
  SearchRec rec;
  rec.attr = attr;
  rec.time_date = PackDosTime(st.st_mtime);
  if (S_ISREG(st.st_mode)) {
    rec.size = static_cast<std::int32_t>(
        std::min<std::int64_t>(st.st_size, std::numeric_limits<std::int32_t>::max()));
  }
  rec.name = std::move(name);
  return rec;
}

// Hidden, system and directory entries only when their bits are asked for.
bool AttributesAsked(std::uint8_t entry, std::uint8_t asked) {
  constexpr std::uint8_t kSpecial = dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory;
  return (entry & kSpecial & ~asked) == 0;
}

DosError Deliver(SearchRec& rec) {
  auto* cursor = static_cast<SearchCursor*>(rec.cursor.get());
  if (cursor == nullptr || cursor->next >= cursor->matches.size()) return doserr::kNoMoreFiles;
  auto keep = rec.cursor;
  rec = cursor->matches[cursor->next++];
  rec.cursor = std::move(keep);
  return doserr::kOk;
}

}  // namespace

DosError FindFirst(const std::string& mask, std::uint8_t attr, SearchRec& rec) {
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
  const auto view = state.names.View(dir.host, &error);
  if (error != 0) return doserr::kAccessDenied;
  auto cursor = std::make_shared<SearchCursor>();

  if (!dir.IsRoot() && (attr & dosattr::kDirectory) != 0) {
    const HostTarget parent = state.Resolve(DosPath{dir.dos.drive, {dir.dos.parts.begin(), dir.dos.parts.end() - 1}});
    for (const auto& [name, st] : {std::pair{".", dir.st}, std::pair{"..", parent.st}}) {
      if (dosnames::MatchesMask(name_part, name)) cursor->matches.push_back(MakeRec(dosattr::kDirectory, st, name));
    }
  }

  const std::string& root = state.drives.at(dir.dos.drive).root;
  const int dir_fd = open(dir.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // -1: by full paths
  for (std::size_t i = 0; i < view->Size(); ++i) {
    const dosnames::NameEntry& entry = view->InDosOrder(i);
    if (!dosnames::MatchesMask(name_part, entry.dos)) continue;
    struct stat st {};
    const std::uint8_t entry_attr = HostAttributes(root, dir.host, entry.host, st, dir_fd);
    if (AttributesAsked(entry_attr, attr)) cursor->matches.push_back(MakeRec(entry_attr, st, entry.dos));
  }
  if (dir_fd >= 0) close(dir_fd);
  if (cursor->matches.empty()) return doserr::kNoMoreFiles;
  rec.cursor = std::move(cursor);
  return Deliver(rec);
}

DosError FindNext(SearchRec& rec) { return Deliver(rec); }

}  // namespace fvx
