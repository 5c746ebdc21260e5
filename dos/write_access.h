// Whether the user may write a host entry, told from its status where the
// status settles it, so that a find does not ask the kernel a second time
// for every entry it lists.
//
// The kernel lets a write through only when the permission bits allow it
// (or the process holds CAP_DAC_OVERRIDE) and nothing else forbids it: a
// read-only mount or file system, the immutable flag, a file system with
// permission rules of its own (network and user-space file systems, read-
// only snapshots), a security module that checks every inode. Each of
// those only ever forbids. So:
//   - when the bits forbid and no override applies, the entry is read-only,
//     whatever else holds;
//   - when the bits allow, the entry is writable only where none of the
//     others can apply: a regular file or directory on the same mount as
//     its directory, that mount writable, the file system one whose
//     permission check is the bits alone (ext2/3/4, XFS, tmpfs), the
//     immutable flag reported and clear, neither SELinux nor Smack loaded;
//   - otherwise (write bits for the group or others while the user is not
//     the owner; ids the user namespace cannot map; anything unusual) the
//     status does not settle it and the caller asks access().
//
// Known weakness: a BPF program attached to the inode permission hook can
// refuse writes that the bits allow, and nothing short of access() shows
// it; such programs are not used to lock users out of their own files.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace fvx {

// What the process is, read once.
struct ProcessFacts {
  bool known = false;         // false: never settle, always ask access()
  uid_t euid = 0;
  bool dac_override = false;  // CAP_DAC_OVERRIDE is in effect
  bool inode_lsm = false;     // SELinux or Smack is loaded
  uid_t overflow_uid = 65534;  // what the kernel shows for ids it cannot map
  gid_t overflow_gid = 65534;
};

// What one directory's mount is, read once per find.
struct DirectoryFacts {
  bool plain = false;  // a writable mount of a file system checked by its bits alone
  std::uint32_t dev_major = 0, dev_minor = 0;
  std::uint64_t mount_id = 0;
};

class WriteAccess {
 public:
  // The facts of this process.
  WriteAccess();
  explicit WriteAccess(const ProcessFacts& facts) : process_(facts) {}

  // The facts of the directory open as `dir_fd`.
  static DirectoryFacts Directory(int dir_fd);
  // true or false when the status `entry` (not followed; asked with
  // STATX_BASIC_STATS | STATX_MNT_ID) of an entry of `dir` settles whether
  // the user may write it; nullopt when only access() can tell.
  std::optional<bool> Writable(const DirectoryFacts& dir, const struct statx& entry) const;

 private:
  ProcessFacts process_;
};

}  // namespace fvx
