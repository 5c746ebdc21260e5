// Moving the view: a line, a page, the ends of the file, sideways; and the
// switches between text and hex display, of bit 7 stripping and of the
// file's line ends, character set and program output.
//
// One-line scrolling moves the screen contents and draws a single row.
// BottomPos is kept right for that, so the new bottom row is one NextLine
// from the old one instead of a walk over the whole window. Paging redraws
// everything.
#include <algorithm>

#include "browser/browser_state.h"
#include "browser/program_text.h"
#include "browser/utf8_text.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx {

// The walk reached the end: the line count is the top line's number. In hex
// display the top row may lie one past the last row, whose number is the
// count.
void Browser::LearnLineCount() {
  BrowserFileState& f = st_->f;
  if (f.line_count != 0) return;
  f.line_count = OptionIsOn(bopt::kHex) ? RowNumber(f.last_pos) : f.top_line;
}

void Browser::ScrollUpOne() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (Wraps()) {
      if (TopRowPos() == 0) return;
      RowsUp(1);
      UpdateContents();
      return;
    }
    if (f.top_pos == 0) return;
    ResetScan();
    scan.PrevLine();
    --f.top_line;
    f.top_pos = scan.Pos();
    if (IsShown() && NumberColumn()) {
      UpdateContents();
    } else if (IsShown()) {
      HideMouseSaving();
      ScrollAreaDown(TextRect(), 1, AttrFor(TextColors()));
      DrawRow(Y1());
      RestoreMouse();
    }
    if (f.bottom_pos >= f.last_pos) {
      ResetScan();
      for (int i = 1; i < TextRect().Height(); ++i) scan.NextLine();
    } else {
      ResetScanAtBottom();
      scan.PrevLine();
    }
    f.bottom_pos = scan.Pos();
  });
}

void Browser::ScrollDownOne() {
  RefreshSizeAtEnd();
  Guard([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (OptionIsOn(bopt::kHex) && f.top_line == f.line_count) return;
    if (Wraps()) {
      const FilePos before = TopRowPos();
      RowsDown(1);
      if (TopRowPos() != before) UpdateContents();
      return;
    }
    if (f.top_pos < f.last_pos) {
      ResetScan();
      scan.NextLine();
      ++f.top_line;
      f.top_pos = scan.Pos();
      ResetScanAtBottom();
      scan.NextLine();
      f.bottom_pos = scan.Pos();
      if (IsShown() && NumberColumn()) {
        UpdateContents();
      } else if (IsShown()) {
        HideMouseSaving();
        ScrollAreaUp(TextRect(), 1, AttrFor(TextColors()));
        DrawRow(Y2());
        RestoreMouse();
      }
    } else {
      LearnLineCount();
    }
  });
}

void Browser::PageDown() {
  RefreshSizeAtEnd();
  Guard([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (Wraps()) {
      if (TopRowPos() >= f.last_pos) return;
      RowsDown(TextRect().Height() - 1);
      UpdateContents();
      return;
    }
    if (f.top_pos >= f.last_pos) return;
    ResetScan();
    for (int i = 1; i < TextRect().Height(); ++i) {
      if (scan.Pos() < f.last_pos) {
        scan.NextLine();
        ++f.top_line;
      } else {
        LearnLineCount();
      }
    }
    if (OptionIsOn(bopt::kHex) && scan.Pos() > f.last_pos) {
      f.top_line = RowNumber(f.last_pos);
      f.top_pos = RowStart(f.last_pos);
    } else {
      f.top_pos = scan.Pos();
    }
    UpdateContents();
  });
}

void Browser::PageUp() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (Wraps()) {
      if (TopRowPos() == 0) return;
      RowsUp(TextRect().Height() - 1);
      UpdateContents();
      return;
    }
    if (f.top_pos == 0) return;
    ResetScan();
    for (int i = 1; i < TextRect().Height(); ++i) {
      if (scan.Pos() > 0) {
        scan.PrevLine();
        --f.top_line;
      }
    }
    f.top_pos = scan.Pos();
    UpdateContents();
  });
}

void Browser::TopOfFile() {
  if (st_->f.top_pos > 0 || TopRowPos() > 0) SetTop(0, 1);
}

void Browser::EndOfFile(bool after_end) {
  // The file may have grown since it was opened: its new end is reachable.
  RefreshSize();
  Guard([&] { Stoppable([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (Wraps() && !after_end) {
      if (TopRowPos() >= f.last_pos) return;
      WrappedEnd();
      UpdateContents();
      return;
    }
    if (f.top_pos >= f.last_pos) return;
    ForgetTopRow();
    CountLines();
    f.top_pos = OptionIsOn(bopt::kHex) ? RowStart(f.last_pos) : f.last_pos;
    f.top_line = f.line_count;
    ResetScan();
    if (!after_end) {
      PageUp();
      return;
    }
    scan.PrevLine();
    scan.NextLine();
    f.top_pos = scan.Pos();
  }); });
}

void Browser::ScrollLeft(int n) {
  std::int16_t& col = st_->f.col_offset;
  if (col <= 0 || Wraps()) return;
  col = static_cast<std::int16_t>(std::max(col - n, 0));
  UpdateContents();
}

void Browser::ScrollRight(int n) {
  std::int16_t& col = st_->f.col_offset;
  if (col >= kMaxColumn || Wraps()) return;
  col = static_cast<std::int16_t>(std::min<int>(col + n, kMaxColumn));
  UpdateContents();
}

void Browser::LeftEdge() { ScrollLeft(kMaxColumn); }

void Browser::RightEdge() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    if (f.top_pos >= f.last_pos || Wraps()) return;
    ResetScan();
    // A line wider than the view can be scrolled to counts as that wide:
    // the edge stops at MaxColumn.
    const int view = TextWidth();
    const int limit = kMaxColumn + view;
    int widest = 0;
    for (int i = 0; i < TextRect().Height(); ++i) {
      if (scan.Pos() < f.last_pos) {
        const bool tabs = OptionIsOn(bopt::kTabs);
        const int width = ProgramOutputShown()
                              ? ProgramLineWidth(scan, f.charset, tabs, limit)
                          : f.charset == Charset::kUtf8 && !OptionIsOn(bopt::kHex)
                              ? Utf8LineWidth(scan, tabs, limit)
                              : scan.LineWidth(tabs, limit);
        scan.NextLine();
        widest = std::max(widest, width);
      }
    }
    const int d = widest - f.col_offset - view;
    if (d > 0) ScrollRight(d);
  });
}

void Browser::ToggleHex() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    const FilePos p = f.top_pos;
    if (OptionIsOn(bopt::kHex)) {
      OptionsOff(bopt::kHex);
    } else {
      OptionsOn(bopt::kHex);
    }
    if (f.line_count != 0 && f.last_pos / 2 < p) {
      if (OptionIsOn(bopt::kHex)) {
        f.top_pos = f.last_pos;
        f.top_line = f.line_count;
      } else {
        TopAtCountedEnd();
      }
    } else {
      f.top_pos = 0;
      f.top_line = 1;
    }
    GoToPosition(p);
    UpdateContents();
  });
}

// Only how the bytes are drawn changes: lines, positions, markers and the
// block stay, and so does ColOffset (screen columns in both sets).
void Browser::ToggleCharset() {
  BrowserFileState& f = st_->f;
  f.charset = f.charset == Charset::kCp437 ? Charset::kUtf8 : Charset::kCp437;
  UpdateContents();
}

// As for the character set: only how the bytes are drawn changes, and
// ColOffset stays (columns of what is shown either way).
void Browser::ToggleProgramOutput() {
  st_->f.program_output = !st_->f.program_output;
  UpdateContents();
}

void Browser::ToggleHighBit() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    ToggleOption(bopt::kStripHigh);
    // Line ends change when 0x8D counts as a carriage return: the text count
    // is stale, whichever of the two counts holds it now.
    f.line_count = 0;
    if (OptionIsOn(bopt::kHex)) f.other_line_count = 0;
    RecomputeCharMask();
    SetTop(0, 1);
  });
}

void Browser::ToggleLineEnds() {
  Guard([&] {
    BrowserFileState& f = st_->f;
    f.line_ends = f.line_ends == LineEndStyle::kDos ? LineEndStyle::kUnix : LineEndStyle::kDos;
    if (OptionIsOn(bopt::kHex)) {
      // Rows do not depend on line ends; only the text count is stale.
      f.other_line_count = 0;
      SyncScan();
      UpdateContents();
      return;
    }
    // Lines start elsewhere now: the count, and the line numbers of the
    // markers, the block and the found line, are forgotten. The line that
    // holds the top row's first byte stays at the top, numbered afresh.
    f.line_count = 0;
    ClearMarks();
    const FilePos p = f.top_pos;
    f.top_pos = 0;
    f.top_line = 1;
    GoToPosition(p);
    UpdateContents();
  });
}

}  // namespace fvx
