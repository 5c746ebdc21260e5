// Standard input as a file to view.
//
// The viewer reads its file by pages, backwards as well as forwards; a
// pipe can be read once, forwards. So standard input is copied into a
// private temporary file by a background copy (background_copy.h: one file
// in a directory of the user's alone, mode 0700, under TMPDIR or /tmp),
// and that file is viewed under the DOS name STDIN while the copy goes on:
// the view sees it grow. While the copy exists, "STDIN" (no drive, no
// directory, any case) opens and exists as that file; the file and its
// directory are removed when the copy goes.
//
// The copy goes on until the input ends, the owner stops it, or the
// temporary file's filesystem comes to its reserve (free_space.h), and
// then holds exactly the bytes written (DiskFull says which end it was).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "dos/background_copy.h"
#include "dos/byte_source.h"
#include "dos/dos_types.h"

namespace fvx {

inline constexpr char kStandardInputName[] = "STDIN";

// Standard input is a terminal (so there is nothing to copy: keys come
// from it).
bool StandardInputIsTerminal();

// A plain descriptor (a pipe, standard input) as a byte source. Each read
// waits at most a tenth of a second for bytes, so the copy that drives it
// can be stopped while the writer is silent. The descriptor is not closed.
std::unique_ptr<ByteSource> DescriptorSource(int fd);

class StandardInputCopy {
 public:
  // Starts the copy of descriptor `fd` (standard input by default);
  // Error() says whether the file could be made. Pre: a DosSession is
  // active.
  explicit StandardInputCopy(int fd = 0);
  ~StandardInputCopy();  // stops the copy; the file and directory go
  StandardInputCopy(const StandardInputCopy&) = delete;
  StandardInputCopy& operator=(const StandardInputCopy&) = delete;

  // 0, or the DOS error that stopped the copy: the temporary file could not
  // be made, or a write to it failed. The bytes copied before the failure
  // stay in the file and are viewed.
  DosError Error() const;
  std::int64_t Copied() const { return copy_->Copied(); }
  // The input ended, the copy was stopped, or it failed.
  bool Done() const { return copy_->Done(); }
  bool WaitDone(std::chrono::milliseconds wait) { return copy_->WaitDone(wait); }
  void Stop() { copy_->Stop(); }
  // The copy ended because the filesystem had no room left; Copied() bytes
  // are in the file, and Error() is 0 (the copy is good, only shorter).
  bool DiskFull() const { return copy_->End() == CopyEnd::kDiskFull; }
  const std::string& HostFile() const { return copy_->HostFile(); }

 private:
  std::unique_ptr<BackgroundCopy> copy_;
};

// The host file behind `dos_name` when it names the copy of standard input,
// else empty.
std::string StandardInputHostFile(const std::string& dos_name);

}  // namespace fvx
