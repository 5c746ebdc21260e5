// Compressed files viewed unpacked; see unpacked_file.h.
#include "shell/unpacked_file.h"

#include <limits>

#include "archive/archive_reader.h"
#include "browser/browser.h"
#include "dos/dos.h"
#include "dos/viewed_copy.h"
#include "shell/messages.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "toolkit/screen.h"
#include "zip/copy_progress.h"

namespace fvx::shell {

namespace {

constexpr char kCopyFileName[] = "UNPACKED";
constexpr ScreenCol kProgressColumn = 34;  // where the top line shows the size

// "Unpacking" on the top status line, with the bytes unpacked so far.
void ShowProgress(ShellState& state, std::int64_t copied) {
  const Attr attr = AttrFor(state.StatusColors);
  ClearRow(kStatusRow);
  WriteAt(zip::kUnpackingNote, kStatusRow, 1, attr);
  if (copied > 0) WriteAt(std::to_string(copied), kStatusRow, kProgressColumn, attr);
}

}  // namespace

UnpackedFile::UnpackedFile(std::string dos_path, std::unique_ptr<BackgroundCopy> copy)
    : dos_path_(std::move(dos_path)), copy_(std::move(copy)) {
  SetRaw(false);
}

UnpackedFile::~UnpackedFile() { ClearViewedCopy(dos_path_); }

void UnpackedFile::SetRaw(bool raw) {
  raw_ = raw;
  if (raw) {
    ClearViewedCopy(dos_path_);
  } else {
    SetViewedCopy(dos_path_, copy_->HostFile());
  }
}

void PrepareToOpen(ShellState& state, const std::string& name) {
  const std::string full = FullDosPath(name);
  if (state.unpacked && state.unpacked->DosPath() == full) return;
  state.unpacked.reset();
  const std::string host = full.empty() ? std::string() : HostPath(full);
  if (host.empty() || archive::CompressionOfFile(host) == archive::Compression::kNone) return;
  std::unique_ptr<ByteSource> source = archive::OpenUnpacked(host);
  if (!source) return;  // the library cannot read it: the raw bytes are viewed
  auto copy = std::make_unique<BackgroundCopy>(std::move(source), kCopyFileName,
                                               std::numeric_limits<FilePos>::max());
  if (copy->SetupError() != 0) return;
  ShowProgress(state, 0);
  // The view opens on the first screen's bytes; the rest comes while it
  // runs (WatchUnpacking).
  zip::WaitForFirstScreen(*copy, zip::kFirstScreenBytes);
  if (copy->Done()) state.unpack_note = zip::CopyEndNote(*copy);
  const bool nothing = copy->Done() && copy->Copied() == 0 && copy->End() != CopyEnd::kComplete;
  state.unpacked = std::make_unique<UnpackedFile>(full, std::move(copy));
  // Broken from its first byte: the file's own bytes are all there is.
  if (nothing) state.unpacked->SetRaw(true);
}

void WatchUnpacking(ShellState& state, Browser& browser) {
  const UnpackedFile* unpacked = state.unpacked.get();
  if (unpacked == nullptr || unpacked->ShowingRaw() || unpacked->Copy().Done() ||
      unpacked->DosPath() != FullDosPath(browser.FileName())) {
    return;
  }
  const BackgroundCopy* copy = &unpacked->Copy();
  browser.SetGrowthHook({[copy] { return !copy->Done(); },
                         [&state, copy] {
                           const std::string note = zip::CopyEndNote(*copy);
                           if (note.empty()) return;
                           StatusCode code = 0;
                           ShowMessage(state, 0, code, note);
                         },
                         zip::kUnpackingNote});
}

bool ToggleUnpacked(ShellState& state, const std::string& on_view) {
  if (!state.unpacked || state.unpacked->DosPath() != FullDosPath(on_view)) return false;
  state.unpacked->SetRaw(!state.unpacked->ShowingRaw());
  return true;
}

}  // namespace fvx::shell
