// The line block: its two ends, set from the top row, and whether it shows.
//
// BlockBegin is the first position of the block, BlockEnd the position just
// after it; a row belongs to the block when its first byte lies in between
// (browser_draw.cpp colours it, block_writer.cpp writes those bytes). The end
// is therefore taken one line past the top row, so that a block begun and
// ended on the same top line holds that line, or one line past the bottom
// row for "to the screen's end". A mark with line 0 is unset.
#include "browser/browser_state.h"

namespace fvx {

void Browser::MarkBlockLine(PositionMark& mark, bool at_end) {
  Guard([&] {
    BrowserFileState& f = st_->f;
    if (at_end) {
      ResetScan();
      st_->scan.NextLine();
      mark = {st_->scan.Pos(), static_cast<LineNumber>(f.top_line + 1)};
    } else {
      mark = {f.top_pos, f.top_line};
    }
    f.block_shown = true;
    UpdateContents();
  });
}

// Known weakness: the walk stops at the last byte rather than after it, so
// a last line of a single byte without a line end (a row starting at
// LastPos) stays outside a block ended this way.
void Browser::MarkBlockToScreenEnd(PositionMark& mark) {
  Guard([&] {
    BrowserFileState& f = st_->f;
    if (f.top_pos < f.last_pos) {
      ResetScan();
      Scanner& scan = st_->scan;
      scan.line_counter = f.top_line;
      for (ScreenRow row = Y1(); row <= Y2(); ++row) {
        if (scan.Pos() < f.last_pos) {
          scan.NextLine();
          ++scan.line_counter;
        }
      }
      mark = {scan.Pos(), scan.line_counter};
    } else {
      mark = {f.top_pos, f.top_line};
    }
    f.block_shown = true;
    UpdateContents();
  });
}

void Browser::JumpToBlockMark(const PositionMark& mark) {
  if (mark.line != 0) SetTop(mark.pos, mark.line);
}

void Browser::ToggleBlock() {
  st_->f.block_shown = !st_->f.block_shown;
  UpdateContents();
}

}  // namespace fvx
