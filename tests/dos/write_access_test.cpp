// The write test from an entry's status: the rules on made-up statuses (a
// user who is not the owner, other mounts, the immutable flag, ids that
// cannot be mapped), then real files, where every answer given must be
// access()'s.
#include "dos/write_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

// Checks the three answers of WriteAccess::Writable: true, false, or no value when the status
// alone cannot decide. The first test passes in made-up process facts, directory facts and
// statuses, so it needs no files and no privileges, and it expects the empty answer as firmly as
// the other two. The second takes a directory and its entries from disk and compares each settled
// answer with faccessat(), letting empty ones pass.
constexpr uid_t kUser = 1000, kOther = 1001;
constexpr std::uint64_t kMount = 7;

// The defaults describe an entry on the same device (8:1) and mount as the directories in the
// table, with the immutable flag reported and clear. A case then states only what makes it differ.
struct statx Status(mode_t mode, uid_t uid, std::uint64_t mount = kMount, bool immutable = false,
                    bool immutable_reported = true) {
  struct statx sx {};
  sx.stx_mask = STATX_BASIC_STATS | STATX_MNT_ID;
  sx.stx_mode = static_cast<std::uint16_t>(mode);
  sx.stx_uid = uid;
  sx.stx_gid = 100;
  sx.stx_mnt_id = mount;
  sx.stx_dev_major = 8;
  sx.stx_dev_minor = 1;
  // A clear bit in stx_attributes means "not immutable" only if the mask has that bit too. With
  // both clear the flag is unknown, and the table expects no answer.
  if (immutable_reported) sx.stx_attributes_mask = STATX_ATTR_IMMUTABLE;
  if (immutable) sx.stx_attributes = STATX_ATTR_IMMUTABLE;
  return sx;
}

TEST(WriteAccess, TheStatusSettlesOnlyWhereNothingElseCanForbid) {
  constexpr std::optional<bool> kAsk = std::nullopt;
  const ProcessFacts user{.known = true, .euid = kUser};
  ProcessFacts root = user;
  root.euid = 0;
  root.dac_override = true;
  ProcessFacts selinux = user;
  selinux.inode_lsm = true;
  const ProcessFacts unknown{};
  const DirectoryFacts plain{.plain = true, .dev_major = 8, .dev_minor = 1, .mount_id = kMount};
  // Device and mount id equal those of plain, so only the plain flag can change the result. Such a
  // mount can take a permission away but not grant one: 0444 still settles to false, while 0644
  // stays open.
  const DirectoryFacts read_only_mount{.plain = false, .dev_major = 8, .dev_minor = 1, .mount_id = kMount};

  // Only one class of mode bits applies to a caller. For the owner of a 0466 file that is the 4,
  // so the answer is false although group and others have 6. For another's 0646 file the last 6
  // would allow the write, but a caller in group 100 gets the middle 4, so the answer stays open.
  // 65534 is the id Linux usually shows for an owner it cannot map.
  const struct {
    const char* what;
    ProcessFacts process;
    DirectoryFacts dir;
    struct statx entry;
    std::optional<bool> expected;
  } cases[] = {
      {"own file, owner may write", user, plain, Status(S_IFREG | 0644, kUser), true},
      {"own file, owner may not write", user, plain, Status(S_IFREG | 0444, kUser), false},
      {"own file, others may: the owner bits decide", user, plain, Status(S_IFREG | 0466, kUser), false},
      {"own directory", user, plain, Status(S_IFDIR | 0755, kUser), true},
      {"another's file, nobody else may write", user, plain, Status(S_IFREG | 0644, kOther), false},
      {"another's file, the group may write", user, plain, Status(S_IFREG | 0664, kOther), kAsk},
      {"another's file, others may write", user, plain, Status(S_IFREG | 0646, kOther), kAsk},
      {"own file on a read-only or unusual mount", user, read_only_mount, Status(S_IFREG | 0644, kUser), kAsk},
      {"read-only file on a read-only mount", user, read_only_mount, Status(S_IFREG | 0444, kUser), false},
      {"own file on another mount (a mount point)", user, plain, Status(S_IFREG | 0644, kUser, kMount + 1), kAsk},
      {"own file, immutable", user, plain, Status(S_IFREG | 0644, kUser, kMount, true), kAsk},
      {"own file, immutable flag not reported", user, plain, Status(S_IFREG | 0644, kUser, kMount, false, false),
       kAsk},
      {"owner the kernel cannot map", user, plain, Status(S_IFREG | 0644, 65534), kAsk},
      {"FIFO", user, plain, Status(S_IFIFO | 0666, kUser), kAsk},
      {"security module checking inodes", selinux, plain, Status(S_IFREG | 0644, kUser), kAsk},
      {"security module, bits forbid", selinux, plain, Status(S_IFREG | 0444, kUser), false},
      {"override: another's read-only file", root, plain, Status(S_IFREG | 0444, kOther), true},
      {"override on a read-only or unusual mount", root, read_only_mount, Status(S_IFREG | 0444, kOther), kAsk},
      {"override, owner the kernel cannot map", root, plain, Status(S_IFREG | 0644, 65534), kAsk},
      {"process facts unknown", unknown, plain, Status(S_IFREG | 0444, kUser), kAsk},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteAccess(c.process).Writable(c.dir, c.entry), c.expected) << c.what;
}

TEST(WriteAccess, WhatItSettlesOnRealFilesIsWhatAccessSays) {
  TempTree tree;
  const struct {
    const char* name;
    fs::perms perms;
    bool directory;
  } entries[] = {
      {"rw", fs::perms::owner_read | fs::perms::owner_write, false},
      {"ro", fs::perms::owner_read | fs::perms::group_read, false},
      {"none", fs::perms::none, false},
      {"dir", fs::perms::owner_all, true},
      {"rodir", fs::perms::owner_read | fs::perms::owner_exec, true},
  };
  for (const auto& e : entries) {
    e.directory ? tree.Dir(e.name) : tree.File(e.name);
    // Set after creation and replacing the whole mode, so the umask has no say in it.
    fs::permissions(tree.Path(e.name), e.perms);
  }
  const int dir_fd = open(tree.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir_fd, 0);
  const WriteAccess writes;
  const DirectoryFacts facts = WriteAccess::Directory(dir_fd);
  for (const auto& e : entries) {
    struct statx sx {};
    // The mount id has to be asked for, as STATX_BASIC_STATS does not include it.
    ASSERT_EQ(statx(dir_fd, e.name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_MNT_ID, &sx), 0) << e.name;
    // AT_EACCESS checks with the effective ids, matching the euid in ProcessFacts; without it the
    // real ids would count. No result is written down per entry, because a run as root may write
    // even to "ro".
    const bool access_says = faccessat(dir_fd, e.name, W_OK, AT_EACCESS) == 0;
    // This tests whether there is an answer, not whether it is true, so a settled false is
    // compared as well.
    if (const auto settled = writes.Writable(facts, sx)) {
      EXPECT_EQ(*settled, access_says) << e.name;
    }
  }
  close(dir_fd);
}

}  // namespace
}  // namespace fvx::test
