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
// The temporary file is ".pkunzip-PID-N". While one exists, SIGINT, SIGTERM
// and SIGHUP kill the child's group, remove the file and end pkunzip with
// an error. A file of that name whose PID no longer runs was left by a run
// killed outright (SIGKILL, a crash) and is removed by the next run in the
// same directory.
#pragma once

#include <cstdint>
#include <string>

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

enum class UnzipOutcome { kComplete, kTooLarge, kShort, kFailed, kNoUnzip };

// Run unzip -p on the member that `pattern` (its stored name, escaped so
// that it matches only itself) names in the archive open on `archive_fd`,
// and move its output into `out_fd`, at most `size` bytes.
// kComplete when exactly `size` bytes arrived and unzip succeeded, or only
// warned (its status 1: bytes before the first header, as a self-extractor
// has) without reporting a CRC error.
UnzipOutcome RunUnzipBounded(int archive_fd, const std::string& pattern,
                             std::uint64_t size, int out_fd);

}  // namespace pkunzip
