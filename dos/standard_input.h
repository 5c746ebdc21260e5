// Standard input as a file to view.
//
// The viewer reads its file by pages, backwards as well as forwards; a
// pipe can be read once, forwards. So standard input is first copied into
// a private temporary file (one file in a directory of the user's alone,
// mode 0700, under TMPDIR or /tmp), to its end or until the caller stops,
// and that file is viewed under the DOS name STDIN. While the copy exists,
// "STDIN" (no drive, no directory, any case) opens and exists as that
// file; the file and its directory are removed when the copy goes.
//
// A file named on the command line that cannot be read by pages is copied
// the same way and viewed under its own DOS name (a viewed copy,
// viewed_copy.h: its full path opens the copy): a FIFO, and a regular file
// of size 0 whose reads give bytes, as the files of /proc and /sys do.
//
// The copy has no limit of its own: it goes on until the input ends, the
// caller stops it, or the temporary file's filesystem is full, and then
// holds exactly the bytes written (DiskFull says which end it was). A copy
// that stops before the input's end says why (CutShort).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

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

class StandardInputCopy {
 public:
  // Makes the private directory and file; Error() says whether it could.
  // Pre: a DosSession is active.
  StandardInputCopy();
  // The same for the stream file `dos_path` (ReadAsStream), viewed under
  // its full DOS path; Error() also tells when it cannot be opened.
  explicit StandardInputCopy(const std::string& dos_path);
  ~StandardInputCopy();
  StandardInputCopy(const StandardInputCopy&) = delete;
  StandardInputCopy& operator=(const StandardInputCopy&) = delete;

  // 0, or the DOS error that stopped the copy: the temporary file could not
  // be made, or a write to it failed. The bytes copied before the failure
  // stay in the file and are viewed.
  DosError Error() const { return error_; }
  // Copy what standard input has, waiting up to `wait` for the first
  // bytes; false once the copy is over (end of input, a read or write
  // error, a full disk).
  bool CopySome(std::chrono::milliseconds wait);
  std::int64_t Copied() const { return copied_; }
  // The copy ended because the filesystem had no room left; Copied() bytes
  // are in the file, and Error() is 0 (the copy is good, only shorter).
  bool DiskFull() const { return disk_full_; }
  const std::string& HostFile() const { return file_; }
  // The DOS name the copy opens under: STDIN, or the stream file's path.
  const std::string& DosName() const { return dos_name_; }
  // Why the copy stopped before the end of its input ("File too large",
  // "No space left on device", ...), or empty: it reached the end, it
  // goes on, or the caller stopped it.
  const std::string& CutShort() const { return cut_short_; }
  bool FromFifo() const { return fifo_; }

 private:
  void MakeCopyFile();
  bool Stop(std::string reason);

  std::string dir_;
  std::string file_;
  std::string dos_name_ = kStandardInputName;
  int fd_ = -1;
  int source_ = 0;           // standard input, or the stream file opened
  bool own_source_ = false;  // the stream file's descriptor, closed here
  bool fifo_ = false;
  std::int64_t copied_ = 0;
  bool over_ = false;
  bool disk_full_ = false;
  DosError error_ = 0;
  std::string cut_short_;
};

// The host file behind `dos_name` when it names the copy of standard input,
// else empty.
std::string StandardInputHostFile(const std::string& dos_name);

}  // namespace fvx
