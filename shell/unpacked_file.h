// A compressed file viewed as its unpacked bytes.
//
// A file whose first bytes are a gzip, bzip2, xz, lzma, zstd, lz4, lzip or
// compress stream (recognised by them, never by its name) is unpacked by a
// background copy (dos/background_copy.h) into a private temporary file;
// the Browser opens it as soon as its first screen's bytes are there and
// shows it grow while the rest comes, with "Unpacking" on the top status
// line (Esc before the first screen stops the unpacking and what came is
// viewed; F10 ends the program and the copy with it). The copy stands in for
// the file (dos/viewed_copy.h), so the Browser reads the unpacked bytes
// under the file's own name, and everything it does (text and hex
// display, search, blocks, line ends, character set) works on them.
// Ctrl-Q Z switches between the unpacked bytes and the file's raw bytes.
//
// One such file is kept: the one last opened. It goes, and its copy with
// it, when another file is opened or the program ends.
//
#pragma once

#include <memory>
#include <string>

#include "dos/background_copy.h"
#include "toolkit/types.h"

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {

struct ShellState;

// Command 213: Ctrl-Q Z in the Browser.
inline constexpr CommandCode cmdUnpackedToggle = 213;

class UnpackedFile {
 public:
  UnpackedFile(std::string dos_path, std::unique_ptr<BackgroundCopy> copy);
  ~UnpackedFile();
  UnpackedFile(const UnpackedFile&) = delete;
  UnpackedFile& operator=(const UnpackedFile&) = delete;

  const std::string& DosPath() const { return dos_path_; }
  const BackgroundCopy& Copy() const { return *copy_; }
  bool ShowingRaw() const { return raw_; }
  // The file's own bytes (true) or the unpacked ones open from now on.
  void SetRaw(bool raw);

 private:
  std::string dos_path_;  // full DOS path of the compressed file
  std::unique_ptr<BackgroundCopy> copy_;
  bool raw_ = false;
};

// Before `name` is opened for viewing: when it is the compressed file kept
// already, nothing changes; when it is another compressed file, it is
// unpacked and kept (in place of the one before), and a note about how the
// unpacking ended (damage, a full disk) waits in state.unpack_note; any
// other file lets the kept one go.
void PrepareToOpen(ShellState& state, const std::string& name);

// After the kept compressed file was opened unpacked: while its copy runs,
// the Browser shows it grow with "Unpacking" on the top line, and how the
// unpacking ended (damage, a full disk) is told when it ends.
void WatchUnpacking(ShellState& state, Browser& browser);

// Ctrl-Q Z: true when the file on view (`on_view`, the Browser's file
// name) is the kept compressed file, which then opens the other way.
bool ToggleUnpacked(ShellState& state, const std::string& on_view);

}  // namespace fvx::shell
