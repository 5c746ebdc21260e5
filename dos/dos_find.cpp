// Find first / find next over a host directory.
//
// FindFirst reads the directory's names once and keeps the matches in the
// search's cursor, in the order of their 8.3 names, the same on every read;
// "." and ".." come first in a subdirectory when directories are asked for.
// The set of names is a snapshot: entries made while the viewer walks it
// are not seen. A search of a directory that another open search has read,
// and that has not changed since, shares that reading: the file picker's
// two passes over one directory (its subdirectories, then its files) read
// it once.
//
// Attributes, date and size need a stat of the entry, the costly part of
// a listing, so they are read when a match is handed out, not for the whole
// directory up front: a caller that stops after a few hundred of a hundred
// thousand files pays for a few hundred. Whether an entry is a directory is
// known from the listing itself where the file system says so, which lets
// an entry that cannot pass the attribute mask be dropped without a stat;
// the mask is checked again on the attributes read at hand-out, and an
// entry gone by then is passed over.
#include <dirent.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

#include "dos/dos_state.h"

namespace fvx {

// One reading of a host directory: its 8.3 view, the file system's idea of
// each entry's type (DT_UNKNOWN where it has none), and the view in order
// of the 8.3 names. Shared, read-only, by the searches open on it.
struct DirListing {
  std::string dir;   // the host directory
  struct timespec mtime {};
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<dosnames::NameEntry> table;   // byte order of the host names
  std::vector<unsigned char> types;         // by table index
  std::vector<std::uint32_t> by_dos_name;   // table indices
};

namespace {

struct SearchCursor {
  std::vector<SearchRec> fixed;   // "." and "..", complete
  std::size_t next_fixed = 0;
  std::string root;               // the drive's host directory
  std::uint8_t attr = 0;
  bool directories_only = false;
  std::shared_ptr<const DirListing> listing;
  std::vector<std::uint32_t> candidates;   // table indices that matched the name mask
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
    rec.full_size = st.st_size;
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

bool Wanted(std::uint8_t entry, const SearchCursor& cursor) {
  return AttributesAsked(entry, cursor.attr) &&
         (!cursor.directories_only || (entry & dosattr::kDirectory) != 0);
}

bool SameDirectory(const DirListing& listing, const std::string& dir, const struct stat& st) {
  return listing.dir == dir && listing.device == st.st_dev && listing.inode == st.st_ino &&
         listing.mtime.tv_sec == st.st_mtim.tv_sec && listing.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Reads a host directory; nullptr when it cannot be read (`error` gets
// errno then).
std::shared_ptr<const DirListing> ReadListing(const std::string& dir, const struct stat& st, int& error) {
  error = 0;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    error = errno;
    return nullptr;
  }
  std::vector<std::pair<std::string, unsigned char>> names;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name, e->d_type);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  auto listing = std::make_shared<DirListing>();
  listing->dir = dir;
  listing->mtime = st.st_mtim;
  listing->device = st.st_dev;
  listing->inode = st.st_ino;
  std::vector<std::string> host_names;
  host_names.reserve(names.size());
  listing->types.reserve(names.size());
  for (auto& [name, type] : names) {
    host_names.push_back(std::move(name));
    listing->types.push_back(type);
  }
  std::vector<std::pair<std::string, unsigned char>>().swap(names);   // before the table grows
  // The table keeps the byte order of the host names, as `types` has it.
  listing->table = dosnames::BuildNameTable(std::move(host_names));
  const auto& table = listing->table;
  listing->by_dos_name.resize(table.size());
  for (std::uint32_t i = 0; i < table.size(); ++i) listing->by_dos_name[i] = i;
  const auto dos_before = [&table](std::uint32_t a, std::uint32_t b) { return table[a].dos < table[b].dos; };
  if (!std::is_sorted(listing->by_dos_name.begin(), listing->by_dos_name.end(), dos_before)) {
    std::sort(listing->by_dos_name.begin(), listing->by_dos_name.end(), dos_before);
  }
  return listing;
}

// The attributes an entry surely has from its listed type alone, for the
// entries that can be judged without a stat: a plain file or a directory.
// Anything else (a symlink, an unknown type) is judged when handed out.
std::optional<std::uint8_t> ListedAttributes(const std::string& host, unsigned char type) {
  const std::uint8_t hidden = host.starts_with('.') ? dosattr::kHidden : 0;
  if (type == DT_REG) return hidden;
  if (type == DT_DIR) return static_cast<std::uint8_t>(hidden | dosattr::kDirectory);
  if (type == DT_FIFO || type == DT_CHR || type == DT_BLK || type == DT_SOCK) {
    return static_cast<std::uint8_t>(hidden | dosattr::kSystem);
  }
  return std::nullopt;
}

DosError Deliver(SearchRec& rec) {
  auto* cursor = static_cast<SearchCursor*>(rec.cursor.get());
  if (cursor == nullptr) return doserr::kNoMoreFiles;
  auto keep = rec.cursor;
  if (cursor->next_fixed < cursor->fixed.size()) {
    rec = cursor->fixed[cursor->next_fixed++];
    rec.cursor = std::move(keep);
    return doserr::kOk;
  }
  while (cursor->next < cursor->candidates.size()) {
    const dosnames::NameEntry& entry = cursor->listing->table[cursor->candidates[cursor->next++]];
    struct stat st {};
    const std::uint8_t attr = HostAttributes(cursor->root, cursor->listing->dir, entry.host, st);
    if (st.st_mode == 0) continue;   // no longer there: nothing could be read of it
    if (!Wanted(attr, *cursor)) continue;
    rec = MakeRec(attr, st, entry.dos);
    rec.cursor = std::move(keep);
    return doserr::kOk;
  }
  return doserr::kNoMoreFiles;
}

}  // namespace

DosError FindFirst(const std::string& mask, std::uint8_t attr, SearchRec& rec, bool directories_only) {
  DosState& state = CurrentDosState();
  rec.cursor.reset();
  const auto split = mask.find_last_of("\\/:");
  const std::string dir_part = split == std::string::npos ? std::string{} : mask.substr(0, split + 1);
  const std::string name_part = split == std::string::npos ? mask : mask.substr(split + 1);
  if (name_part.empty()) return doserr::kFileNotFound;

  const HostTarget dir = state.Resolve(dir_part);
  if (dir.error == doserr::kInvalidDrive) return dir.error;
  if (!dir.IsDirectory()) return doserr::kPathNotFound;

  if (attr == dosattr::kVolume) return doserr::kNoMoreFiles;  // no volume labels are produced

  std::shared_ptr<const DirListing> listing = state.open_listing.lock();
  if (!listing || !SameDirectory(*listing, dir.host, dir.st)) {
    int error = 0;
    listing = ReadListing(dir.host, dir.st, error);
    if (!listing) return doserr::kAccessDenied;
    state.open_listing = listing;
  }
  auto cursor = std::make_shared<SearchCursor>();
  cursor->root = state.drives.at(dir.dos.drive).root;
  cursor->attr = attr;
  cursor->directories_only = directories_only;

  if (!dir.IsRoot() && (attr & dosattr::kDirectory) != 0) {
    const HostTarget parent = state.Resolve(DosPath{dir.dos.drive, {dir.dos.parts.begin(), dir.dos.parts.end() - 1}});
    for (const auto& [name, st] : {std::pair{".", dir.st}, std::pair{"..", parent.st}}) {
      if (dosnames::MatchesMask(name_part, name)) cursor->fixed.push_back(MakeRec(dosattr::kDirectory, st, name));
    }
  }

  const bool everything = name_part == "*.*";
  for (std::uint32_t i : listing->by_dos_name) {
    const dosnames::NameEntry& entry = listing->table[i];
    if (!everything && !dosnames::MatchesMask(name_part, entry.dos)) continue;
    const auto known = ListedAttributes(entry.host, listing->types[i]);
    if (known && !Wanted(*known, *cursor)) continue;
    cursor->candidates.push_back(i);
  }
  cursor->listing = std::move(listing);

  rec.cursor = std::move(cursor);
  if (Deliver(rec) == doserr::kOk) return doserr::kOk;
  rec.cursor.reset();
  return doserr::kNoMoreFiles;
}

DosError FindNext(SearchRec& rec) { return Deliver(rec); }

}  // namespace fvx
