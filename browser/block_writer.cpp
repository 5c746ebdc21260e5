// Writing the block to a file or to the printer, and ReadRange under it.
//
// The block is copied through the scan in pieces of 1024 bytes, so a block
// of any size costs one small buffer. Every failure is news: it is reported
// as 10000 + the DOS error, which the reporting clears, and the run goes on.
// A write that fails stops the copy at once and abandons the target: an
// existing file stays as it was (the DOS layer writes its replacement
// beside it and puts it in place only at the close), a new file keeps what
// reached it. A page-read failure or the program's end in the middle of the
// copy abandons it the same way, through the handle's destructor. A close
// error is reported only when nothing failed before (the first failure is
// the one worth telling) and never for the printer, whose close only ends
// the spooler's input.
//
// The target is the name as the user typed it: a host file spelt exactly
// so is that file, even where the 8.3 view gives its DOS name to another
// (Notes.txt beside notes.txt); only otherwise does the DOS name resolve,
// and a new file is made with the name as typed.
//
// Writing the block onto the file being browsed is refused ("Unable to
// open file", access denied): the copy would read the bytes it replaces.
// The target is compared with the open file by identity, not by name, since
// a long name, an alias, a link or a second drive on the same directory all
// reach the same file under another name.
#include "browser/block_writer.h"

#include <algorithm>
#include <array>
#include <string>

#include "browser/browser_state.h"

namespace fvx {

int Browser::ReadRange(FilePos from, FilePos to, std::uint8_t* buffer, int capacity) {
  int count = 0;
  Guard([&] {
    ResetScanAt(from);
    Scanner& scan = st_->scan;
    const FilePos last = st_->f.last_pos;
    do {
      if (scan.Pos() > last || count >= capacity) break;
      buffer[count++] = scan.Fetch();
      scan.Advance();
    } while (scan.Pos() < to);
  });
  return count;
}

DosError CopyRange(Browser& browser, FilePos from, FilePos to, const PieceWriter& write) {
  std::array<std::uint8_t, kBlockPiece> buffer{};
  for (FilePos p = from; p < to;) {
    const int n = static_cast<int>(std::min<std::int64_t>(std::int64_t{to} - p, kBlockPiece));
    const int got = browser.ReadRange(p, p + n, buffer.data(), kBlockPiece);
    if (const DosError error = write(buffer.data(), static_cast<std::uint32_t>(got));
        error != 0) {
      return error;
    }
    p += n;
  }
  return 0;
}

namespace {

StatusCode WriteStatus(DosError error) { return status::FileError(error); }

// WriteBlock's work, inside its recovery scope.
void WriteBlockTo(Browser& browser, bool to_printer) {
  const BrowserState& s = browser.State();
  const BrowserFileState& f = s.f;
  if (!f.block_shown || f.block_end.pos <= f.block_begin.pos) return;
  std::string target;
  if (to_printer) {
    target = "LPT" + std::to_string(s.printer_port);
  } else if (!browser.AskFileName({.id = prompt_id::kWriteTo,
                                   .prompt = "File to write to: ",
                                   .confirm_overwrite = true,
                                   .keep_case = true},
                                  target) ||
             target.empty()) {
    return;
  }
  // The name as typed: a host file of exactly that name is the target, and
  // a new file gets that name (see LastName in dos.h).
  const LastName how = to_printer ? LastName::kDos : LastName::kAsTyped;
  if (!to_printer && s.file.SameFileAs(target, how)) {
    browser.ReportError(WriteStatus(doserr::kAccessDenied), "Unable to open file");
    return;
  }
  DosFile out;
  if (const DosError error = out.Create(target, how); error != 0) {
    browser.ReportError(WriteStatus(error), "Unable to open file");
    return;  // nothing was opened, so there is nothing to close
  }
  if (out.IsConsoleHandle()) {
    browser.ReportError(status::kCannotWriteToScreen);
    out.Close();
    return;
  }
  const DosError write_error =
      CopyRange(browser, f.block_begin.pos, f.block_end.pos,
                [&out](const std::uint8_t* bytes, std::uint32_t count) {
                  std::uint32_t written = 0;
                  return out.Write(bytes, count, written);
                });
  if (write_error != 0) {
    out.Abandon();
    browser.ReportError(WriteStatus(write_error), "Error writing to file");
    return;
  }
  const DosError close_error = out.Close();
  if (close_error != 0 && !to_printer) {
    browser.ReportError(WriteStatus(close_error), "Error closing file");
  }
}

}  // namespace

void Browser::WriteBlock(bool to_printer) {
  // A page-read failure in the copy unwinds past here; the target's handle
  // is abandoned on the way.
  Guard([&] { WriteBlockTo(*this, to_printer); });
}

}  // namespace fvx
