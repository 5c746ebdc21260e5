// One member inflated by unzip into a temporary file of the target
// directory, never more bytes than the member declares, and nothing left
// behind when the run fails or is interrupted.
//
// unzip writes the member to a pipe (-p); pkunzip moves the bytes on into
// the temporary file (splice, so they are not copied through user space),
// at most the size the central directory states. One byte more and the
// child's whole process group is killed and the member refused, so a
// member that lies about its size cannot fill the disk.
//
// The temporary file is ".pkunzip-PID-N", 0600 in a directory only its
// owner may enter (the viewer's private directories), else as the umask
// has it. While one exists, SIGINT, SIGTERM and SIGHUP kill the child's
// group, remove the file and end pkunzip with an error. A file of that
// name whose PID no longer runs was left by a run killed outright
// (SIGKILL, a crash) and is removed by the next run in the same directory.
//
// unzip runs in a session of its own, so a stop of pkunzip's process group
// (Ctrl-Z, which the viewer passes on) would not reach it: SIGTSTP stops
// the child's group and then pkunzip, and SIGCONT continues both.
//
// A disk that fills up ends the run like a member too large: the child's
// group killed, the temporary file removed, kDiskFull.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pkunzip {

// Exit status after an interrupting signal.
inline constexpr int kInterrupted = 15;

// Remove the temporaries of dead runs from the directory open on `dir_fd`.
void RemoveStaleTemporaries(int dir_fd);

class TemporaryOutput {
 public:
  // Installs the signal clean-up for the rest of the process's life.
  explicit TemporaryOutput(int dir_fd);
  ~TemporaryOutput();  // removes the file unless it was put in place
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Create the file; false when it cannot be.
  bool Create();
  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  // Close the file and rename it to `target` (replacing a file there only
  // when `replace`); false, the file removed, when either fails.
  bool PutInPlace(const std::string& target, bool replace);

 private:
  void Remove();
  int dir_fd_;
  int fd_ = -1;
  std::string name_;
};

enum class UnzipOutcome { kComplete, kTooLarge, kShort, kFailed, kNoUnzip, kDiskFull };

// The members' names as unzip itself sees them (after it has turned the
// names of archives made on DOS from the OEM code page into its own), in
// the order of the central directory: what a pattern must match. false
// when unzip cannot list the archive.
bool ListUnzipNames(int archive_fd, std::vector<std::string>& names);

// Run unzip -p on the member that `pattern` (its name as unzip sees it,
// escaped so that it matches only itself) names in the archive open on
// `archive_fd`, and move its output into `out_fd`, at most `size` bytes.
// kComplete when exactly `size` bytes arrived and unzip succeeded, or only
// warned (its status 1: bytes before the first header, as a self-extractor
// has) without reporting a CRC error.
UnzipOutcome RunUnzipBounded(int archive_fd, const std::string& pattern,
                             std::uint64_t size, int out_fd);

}  // namespace pkunzip
