// The viewed file's size, read again when it may have changed, and the look
// for Esc at page edges during long walks.
//
// A file can change under the viewer: a log truncated by rotation, a file
// rewritten, a file still being written. The size is read again when a read
// comes up short (the file shrank: AfterShortRead) and at every End (it may
// have grown). Everything that depends on the size is brought in line in
// one routine, RefreshSize, which reads no page, so that any other caller
// (a watch of a growing file) gets the same reconciliation.
#include <algorithm>
#include <chrono>
#include <string>

#include "browser/browser_state.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_layout.h"

namespace fvx {

bool Browser::RefreshSize() {
  BrowserState& s = *st_;
  BrowserFileState& f = s.f;
  if (!s.file.IsOpen()) return false;
  std::int64_t size = 0;
  if (s.file.Size(size) != 0) return false;
  const FilePos old_size = f.last_pos + 1;
  if (size == old_size) return false;
  // The page that held the old end was short, and every page past the new
  // end is gone: both lie from the lower end's page on.
  s.cache.DropFrom(static_cast<PageNumber>(std::min<FilePos>(old_size, size) / kPageSize));
  f.last_pos = size - 1;
  // The counts were of the file as it was. A grown file keeps its text
  // count for CountLines to extend (the bytes before the old end are as
  // they were); a shrunk one counts again.
  const LineNumber text_count = OptionIsOn(bopt::kHex) ? f.other_line_count : f.line_count;
  if (size > old_size && text_count != 0 && old_size > 0) {
    f.grown = {old_size - 1, text_count, s.char_mask, f.line_ends};
  } else if (size < old_size) {
    f.grown = {};
  }
  f.line_count = 0;
  f.other_line_count = 0;
  if (size < old_size) {
    const FilePos end = f.last_pos + 1;  // the position after the last byte
    for (PositionMark& mark : f.markers) {
      if (mark.pos > f.last_pos) mark = {-1, -1};
    }
    if (f.block_begin.pos >= end || f.block_end.pos > end) {
      f.block_begin = {0, 0};
      f.block_end = {0, 0};
    }
    if (f.found_pos > f.last_pos) f.found_pos = -1;
    // A view past the new end starts again from the top; AfterShortRead
    // then shows the end (that needs the lines counted, which reads).
    if (f.top_pos > std::max<FilePos>(f.last_pos, 0)) {
      f.top_pos = 0;
      f.top_line = 1;
    }
    f.bottom_pos = std::min(f.bottom_pos, end);
    ReportError(status::kFileChanged,
                "File changed: it is now " + std::to_string(size) + " bytes");
  }
  SyncScan();
  s.scan.Reset(f.top_pos);
  SetBarRanges();
  return true;
}

void Browser::RefreshSizeIfGrown() {
  BrowserState& s = *st_;
  // A file that shrank is found by the walk, which runs into its missing
  // pages and tells it then.
  if (std::int64_t size = 0; s.file.IsOpen() && s.file.Size(size) == 0 && size > s.f.last_pos + 1) {
    RefreshSize();
  }
}

void Browser::RefreshSizeAtEnd() {
  const BrowserFileState& f = st_->f;
  // The bottom row starts within a page of the last byte: the end is on
  // the screen, or a move away. Elsewhere the size is not asked for, so
  // paging through the middle of a file costs what it always did.
  if (f.last_pos >= 0 && f.bottom_pos + kPageSize > f.last_pos) RefreshSize();
}

void Browser::AfterShortRead() {
  BrowserFileState& f = st_->f;
  // A file that goes on shrinking while it is caught up with is read again
  // a few times; then the short read counts as the read error it looks like.
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      const FilePos top = f.top_pos;
      if (!RefreshSize()) break;
      // (End moves only when the file has more than its top row left, so
      // the rows are drawn again in any case.)
      if (f.top_pos != top) EndOfFile(false);
      UpdateContents();
      // The command that ran into the shrink is over, and so is its note.
      f.busy = 0;
      UpdateStatus();
      return;
    } catch (const FileShrank&) {
      // Shorter again: read the size once more.
    }
  }
  ReadFailed(30);
}

void Browser::PageEdge() {
  BrowserState& s = *st_;
  if (!s.interruptible || ++s.edges % kEdgesPerKeyCheck != 0) return;
  // Inside a walk: a resize is laid out after it, not over the scan.
  const LayoutHold hold;
  if (!KeyWaiting()) return;
  const KeyPress press = ReadKeyPress();
  if (press.key == keys::kEsc) throw Interrupted{};
  UnreadKey(press);  // for the command after this one
}

void Browser::Waiting() {
  // A scan on the workers calls at every chunk it takes: it looks for a
  // key every few milliseconds, soon enough to stop at once.
  BrowserState& s = *st_;
  if (!s.interruptible) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - s.last_key_look < kKeyLookInterval) return;
  s.last_key_look = now;
  if (!KeyWaiting()) return;
  const KeyPress press = ReadKeyPress();
  if (press.key == keys::kEsc) throw Interrupted{};
  UnreadKey(press);
}

}  // namespace fvx
