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
// A file named on the command line that cannot be read by pages is copied
// the same way and viewed under its own DOS name (a viewed copy,
// viewed_copy.h: its full path opens the copy): a FIFO, and a regular file
// of size 0 whose reads give bytes, as the files of /proc and /sys do.
//
// The copy has no limit of its own: it goes on until the input ends, the
// owner stops it, or the temporary file's filesystem comes to its reserve
// (free_space.h), and then holds exactly the bytes written. A copy that
// stops before the input's end says why (CutShort).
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
// Standard output is a terminal.
bool StandardOutputIsTerminal();

// Copy standard input to standard output, to the input's end: what a pager
// does when its output is no terminal (`git log | fvx | cat`). A reader
// that goes away ends the copy quietly. False when reading or writing
// failed otherwise.
bool CopyStandardInputToOutput();

// The existing file `dos_path` leads to is read as a stream, as standard
// input is: a FIFO, or a regular file of size 0 (which may still give
// bytes, as /proc files do; a copy of none shows it is really empty).
bool ReadAsStream(const std::string& dos_path);

class DescriptorSource;

class StandardInputCopy {
 public:
  // Starts copying standard input. Error() says whether the copy's file
  // could be made. Pre: a DosSession is active.
  StandardInputCopy();
  // The same for the stream file `dos_path` (ReadAsStream), viewed under
  // its full DOS path; Error() also tells when it cannot be opened.
  explicit StandardInputCopy(const std::string& dos_path);
  // The same for a descriptor the caller holds open (a pipe, in tests),
  // viewed as STDIN.
  explicit StandardInputCopy(int fd);
  ~StandardInputCopy();  // stops the copy; the file and directory go
  StandardInputCopy(const StandardInputCopy&) = delete;
  StandardInputCopy& operator=(const StandardInputCopy&) = delete;

  // 0, or the DOS error that stopped the copy: the temporary file could not
  // be made, the stream file opened, or a write to the copy failed. The
  // bytes copied before the failure stay in the file and are viewed.
  DosError Error() const;
  std::int64_t Copied() const;
  // The input ended, the copy was stopped, or it failed.
  bool Done() const;
  bool WaitDone(std::chrono::milliseconds wait);
  void Stop();
  // The copy ended because the filesystem had no room left (or a size
  // limit); Copied() bytes are in the file, and Error() is 0.
  bool DiskFull() const;
  const std::string& HostFile() const;
  // The DOS name the copy opens under: STDIN, or the stream file's path.
  const std::string& DosName() const { return dos_name_; }
  // Why the copy stopped before the end of its input ("File too large",
  // "No space left on device", ...), or empty: it reached the end, it
  // goes on, or the owner stopped it.
  std::string CutShort() const;
  bool FromFifo() const { return fifo_; }

 private:
  void StartCopy(int fd, bool own);

  std::string dos_name_ = kStandardInputName;
  std::string empty_;
  bool fifo_ = false;
  bool stream_file_ = false;
  DosError open_error_ = 0;
  DescriptorSource* source_ = nullptr;  // owned by the copy
  std::unique_ptr<BackgroundCopy> copy_;
};

// The host file behind `dos_name` when it names the copy of standard input,
// else empty.
std::string StandardInputHostFile(const std::string& dos_name);

}  // namespace fvx
