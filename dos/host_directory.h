// One host directory held open while the DOS attributes of its entries are
// taken, one entry at a time.
//
// Every entry is examined through the directory's descriptor, so the kernel
// looks up one name rather than the whole path, and with one statx (of the
// fields a record and the write test need, no more) that also answers the
// write test wherever the status settles it (see
// write_access.h); access() is asked only where it does not. A symlink is
// followed to its real path, and seen as a system entry of no size when
// that path leaves the drive or leads nowhere: listed, never opened or
// entered.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos.h"
#include "dos/write_access.h"

namespace fvx {

// What a find reports of an entry.
struct EntryStatus {
  std::uint8_t attr = 0;
  mode_t mode = 0;         // of the entry, of its target for a symlink followed
  std::int64_t size = 0;
  std::time_t modified = 0;
  HostIdentity identity;   // of the entry, of its target for a symlink followed
};

class HostDirectory {
 public:
  // `root` is the drive's host directory and `path` a directory inside it,
  // both real paths. `writes` null: access() answers every write test.
  // The directory is opened when the first entry is examined (a find that
  // examines none costs no system call here); when it cannot be opened its
  // entries are examined by full paths.
  HostDirectory(std::string root, std::string path, const WriteAccess* writes);
  ~HostDirectory();
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;

  // The attributes of entry `name`: directory; hidden for a name beginning
  // with "."; read-only when the user may not write it; system for anything
  // that is neither a regular file nor a directory, and for an entry that
  // cannot be examined. Never archive or volume label.
  EntryStatus Examine(std::string_view name) const;
  // The same for an entry that carries the directory attribute; nullopt for
  // any other. `type` is the entry's readdir type: a symlink that leads to
  // no directory is then told with a single system call.
  std::optional<EntryStatus> ExamineDirectory(std::string_view name, unsigned char type) const;
  const std::string& Root() const { return root_; }
  // Open the directory and take what the write tests share, so that
  // Examine and ExamineDirectory may then run on several threads at once.
  void Prepare() const;

 private:
  std::optional<EntryStatus> Take(std::string_view name, bool directories_only, unsigned char type) const;
  // `path` is the entry's as Take hands it to the system calls.
  bool MayWrite(const std::string& path, const struct statx* status) const;
  void OpenOnce() const;

  std::string root_;
  std::string path_;
  const WriteAccess* writes_;
  mutable std::mutex lazy_;  // guards the two taken when first needed
  mutable bool opened_ = false;
  mutable int fd_ = -1;
  mutable std::optional<DirectoryFacts> facts_;  // taken when a write test first needs them
  mutable std::optional<std::string> real_path_;  // of `path_`, taken when a symlink first needs it; empty: none
};

}  // namespace fvx
