// The write test from an entry's status; see write_access.h for when the
// status settles it.
#include "dos/write_access.h"

#include <linux/capability.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace fvx {

namespace {

// File systems whose permission check is the generic one: the mode bits
// and ACLs, with no rule of their own.
constexpr long kExtMagic = 0xEF53;  // ext2, ext3, ext4
constexpr long kXfsMagic = 0x58465342;
constexpr long kTmpfsMagic = 0x01021994;
// The kernel sets this in statfs's f_flags when it has filled the mount
// flags in (ST_RDONLY and the others).
constexpr unsigned long kFlagsValid = 0x0020;

std::optional<bool> DacOverrideInEffect() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return std::nullopt;
  return (data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective & CAP_TO_MASK(CAP_DAC_OVERRIDE)) != 0;
}

// SELinux and Smack register their file systems only when they are enabled.
std::optional<bool> InodeSecurityModuleLoaded() {
  std::ifstream filesystems("/proc/filesystems");
  if (!filesystems) return std::nullopt;
  for (std::string line; std::getline(filesystems, line);) {
    if (line.ends_with("selinuxfs") || line.ends_with("smackfs")) return true;
  }
  return false;
}

template <typename Id>
Id OverflowId(const char* file, Id fallback) {
  std::ifstream in(file);
  long long id = 0;
  return in >> id ? static_cast<Id>(id) : fallback;
}

}  // namespace

WriteAccess::WriteAccess() {
  const auto override = DacOverrideInEffect();
  const auto lsm = InodeSecurityModuleLoaded();
  process_.known = override.has_value() && lsm.has_value();
  process_.euid = geteuid();
  process_.dac_override = override.value_or(false);
  process_.inode_lsm = lsm.value_or(true);
  process_.overflow_uid = OverflowId<uid_t>("/proc/sys/fs/overflowuid", 65534);
  process_.overflow_gid = OverflowId<gid_t>("/proc/sys/fs/overflowgid", 65534);
}

DirectoryFacts WriteAccess::Directory(int dir_fd) {
  DirectoryFacts facts;
  struct statfs fs {};
  struct statx sx {};
  if (dir_fd < 0 || fstatfs(dir_fd, &fs) != 0 || (fs.f_flags & kFlagsValid) == 0 ||
      statx(dir_fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || (sx.stx_mask & STATX_MNT_ID) == 0) {
    return facts;
  }
  const long type = static_cast<long>(fs.f_type);
  facts.plain = (fs.f_flags & ST_RDONLY) == 0 && (type == kExtMagic || type == kXfsMagic || type == kTmpfsMagic);
  facts.dev_major = sx.stx_dev_major;
  facts.dev_minor = sx.stx_dev_minor;
  facts.mount_id = sx.stx_mnt_id;
  return facts;
}

std::optional<bool> WriteAccess::Writable(const DirectoryFacts& dir, const struct statx& entry) const {
  const mode_t mode = entry.stx_mode;
  if (!process_.known || (!S_ISREG(mode) && !S_ISDIR(mode))) return std::nullopt;
  // An id shown as the overflow id may be one the kernel cannot map, for
  // which it refuses writes whatever the bits say.
  if (entry.stx_uid == process_.overflow_uid || entry.stx_gid == process_.overflow_gid) return std::nullopt;

  bool bits_allow = false;
  if (process_.dac_override) {
    bits_allow = true;
  } else if (entry.stx_uid == process_.euid) {
    bits_allow = (mode & S_IWUSR) != 0;  // the owner's bits decide for the owner, ACL or not
  } else if ((mode & (S_IWGRP | S_IWOTH)) == 0) {
    bits_allow = false;  // with an ACL the group bits are its mask, so no named entry may write either
  } else {
    return std::nullopt;  // group membership and ACL entries decide
  }
  if (!bits_allow) return false;

  const bool same_mount = (entry.stx_mask & STATX_MNT_ID) != 0 && entry.stx_mnt_id == dir.mount_id &&
                          entry.stx_dev_major == dir.dev_major && entry.stx_dev_minor == dir.dev_minor;
  const bool not_immutable = (entry.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0 &&
                             (entry.stx_attributes & STATX_ATTR_IMMUTABLE) == 0;
  if (dir.plain && same_mount && not_immutable && !process_.inode_lsm) return true;
  return std::nullopt;
}

}  // namespace fvx
