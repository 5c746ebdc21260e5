// Examining the entries of one host directory; see host_directory.h.
#include "dos/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "dos/dos_state.h"

namespace fvx {

// Turns host entries into DOS attributes, size, time and identity. Examine and ExamineDirectory
// both go through Take, which opens the directory on first use, reads the entry's own status,
// replaces it with the target's for a symlink that stays inside the root, and finally asks
// MayWrite. The descriptor, the directory facts and the real path are each fetched once and kept
// for the object's life, without a lock, so threads must not share an object.
HostDirectory::HostDirectory(std::string root, std::string path, const WriteAccess* writes)
    : root_(std::move(root)), path_(std::move(path)), writes_(writes) {}

// The flag is set before the attempt, so a failed open is not repeated for each entry; fd_ then
// stays -1, which selects full paths everywhere else.
void HostDirectory::OpenOnce() const {
  if (opened_) return;
  opened_ = true;
  fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void HostDirectory::Prepare() const {
  OpenOnce();
  const std::lock_guard<std::mutex> lock(lazy_);
  if (writes_ != nullptr && fd_ >= 0 && !facts_) facts_ = WriteAccess::Directory(fd_);
}

HostDirectory::~HostDirectory() {
  if (fd_ >= 0) close(fd_);
}

EntryStatus HostDirectory::Examine(std::string_view name) const { return *Take(name, false, DT_UNKNOWN); }

std::optional<EntryStatus> HostDirectory::ExamineDirectory(std::string_view name, unsigned char type) const {
  return Take(name, true, type);
}

bool HostDirectory::MayWrite(const std::string& path, const struct statx* status) const {
  if (writes_ != nullptr && status != nullptr && fd_ >= 0) {
    std::optional<bool> settled;
    {
      const std::lock_guard<std::mutex> lock(lazy_);
      if (!facts_) facts_ = WriteAccess::Directory(fd_);
    }
    settled = writes_->Writable(*facts_, *status);
    if (settled) return *settled;
  }
  return faccessat(fd_ >= 0 ? fd_ : AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::optional<EntryStatus> HostDirectory::Take(std::string_view entry_name, bool directories_only,
                                               unsigned char type) const {
  OpenOnce();
  const std::string_view name = entry_name;
  const bool relative = fd_ >= 0;
  // The name as the system calls take it: relative to the directory.
  const std::string path = relative ? std::string(name) : JoinHost(path_, std::string(name));
  const int at = relative ? fd_ : AT_FDCWD;
  // Most links lead to files: one followed stat tells those apart.
  const auto leads_to_directory = [&] {
    struct stat target {};
    return fstatat(at, path.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
  };
  if (directories_only && type == DT_LNK && !leads_to_directory()) return std::nullopt;
  EntryStatus out;
  out.attr = name.starts_with('.') ? dosattr::kHidden : 0;

  struct statx sx {};
  // What the record needs (type, mode, size, time, identity) and what the
  // write test reads (owner, group, mount); no times or counts besides.
  constexpr unsigned kFields = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO |
                               STATX_UID | STATX_GID | STATX_MNT_ID;
  if (statx(at, path.c_str(), AT_SYMLINK_NOFOLLOW, kFields, &sx) != 0) {
    if (directories_only) return std::nullopt;
    out.attr |= dosattr::kSystem;
    return out;
  }
  out.mode = sx.stx_mode;
  out.identity = {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                  static_cast<std::uint64_t>(sx.stx_ino)};
  out.size = static_cast<std::int64_t>(sx.stx_size);
  out.modified = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
  const struct statx* own_status = &sx;

  if (S_ISLNK(sx.stx_mode)) {
    // A link that leads to no directory cannot give one, wherever it leads.
    if (directories_only && type != DT_LNK && !leads_to_directory()) return std::nullopt;
    struct stat target {};
    std::string real_dir_path;
    {
      const std::lock_guard<std::mutex> lock(lazy_);
      if (!real_path_) {  // once per directory: `path_` itself may have come through a symlink
        char real_dir[PATH_MAX];
        real_path_ = realpath(path_.c_str(), real_dir) != nullptr ? std::string(real_dir) : std::string{};
      }
      real_dir_path = *real_path_;
    }
    const auto real = real_dir_path.empty() ? std::nullopt : RealPathIn(real_dir_path, std::string(name));
    if (!real || !InsideRoot(root_, *real) || stat(real->c_str(), &target) != 0) {
      if (directories_only) return std::nullopt;
      out.attr |= dosattr::kSystem;  // not followed: seen, but never opened or entered
      out.size = 0;
      return out;
    }
    out.mode = target.st_mode;
    out.identity = {static_cast<std::uint64_t>(target.st_dev), static_cast<std::uint64_t>(target.st_ino)};
    out.size = target.st_size;
    out.modified = target.st_mtime;
    own_status = nullptr;  // the target may lie on another mount: access() tells
  }

  if (S_ISDIR(out.mode)) {
    out.attr |= dosattr::kDirectory;
  } else if (directories_only) {
    return std::nullopt;
  } else if (!S_ISREG(out.mode)) {
    out.attr |= dosattr::kSystem;
  }
  if (!S_ISREG(out.mode)) out.size = 0;
  if (!MayWrite(path, own_status)) out.attr |= dosattr::kReadOnly;
  return out;
}

std::uint8_t HostAttributes(const std::string& root, const std::string& dir, const std::string& name,
                            struct stat& st) {
  const EntryStatus status = HostDirectory(root, dir, nullptr).Examine(name);
  // Only mode, size and time are filled in afterwards. Device and inode stay zero, so callers
  // cannot use `st` to identify the entry.
  st = {};
  st.st_mode = status.mode;
  st.st_size = static_cast<off_t>(status.size);
  st.st_mtime = status.modified;
  return status.attr;
}

}  // namespace fvx
