// Drawing the window: one row at the scan position (its attribute, marker
// digit and text), the full redraw, and the scroll-bar sliders.
//
// Rows are drawn only while the window is shown. The shell chooses the
// display mode of a file (ToggleHex) before the window is first shown; rows
// drawn then would be saved under the frame as if they were the screen
// beneath and come back when the window is hidden.
#include <algorithm>
#include <string>

#include "browser/browser_state.h"
#include "browser/hit_cells.h"
#include "browser/program_row.h"
#include "browser/program_text.h"
#include "browser/row_render.h"
#include "toolkit/color_roles.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx {

namespace {

int DigitCount(LineNumber n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// The CP437 cut marks: the line goes on past the right edge, or has text
// hidden left of the view.
constexpr char kCutRight = '\xAF';   // »
constexpr char kCutLeft = '\xAE';    // «

}  // namespace

void Browser::DrawRow(ScreenRow row, const RowPlace& place) {
  const BrowserState& s = *st_;
  const FilePos first = s.scan.Pos();
  const FilePos line_start = place.line_start < 0 ? first : place.line_start;
  ColorPair pair = TextColors();
  bool highlighted = false;   // in the found or the block colours
  if (line_start == s.f.found_pos) {
    pair = s.found_colors;
    highlighted = true;
  } else if (s.f.block_shown && s.f.block_begin.pos <= line_start &&
             line_start < s.f.block_end.pos) {
    pair = s.block_colors;
    highlighted = true;
  }
  int marker = -1;
  for (int n = 9; place.first && n >= 0; --n) {
    if (s.f.markers[static_cast<std::size_t>(n)].pos == line_start) {
      marker = n;
      break;
    }
  }
  const Attr attr = AttrFor(pair);
  const bool hex = OptionIsOn(bopt::kHex);
  const bool wrap = Wraps();
  // The number column, then the text in the columns right of it.
  const ScreenCol x = X1() + (hex ? 0 : s.number_width);
  const int width = TextWidth();
  HideMouseSaving();
  if (!hex && s.number_width > 0) {
    DrawLineNumber(row, place.first && first <= s.f.last_pos ? place.line : 0);
  }
  const int col_offset = wrap ? 0 : s.f.col_offset;
  const bool cut_left = !hex && !wrap && col_offset > 0 && !AtRowLineEnd(st_->scan);
  if (ProgramOutputShown()) {
    const StyleRoom room = highlighted           ? StyleRoom::kHighlighted
                           : MonochromeDisplay() ? StyleRoom::kMonochrome
                                                 : StyleRoom::kColors;
    RenderProgramRow(st_->scan, col_offset, CellsAt(row, x, width), OptionIsOn(bopt::kTabs),
                     s.f.charset, attr, room);
  } else if (s.f.charset == Charset::kUtf8 && !hex) {
    RenderUtf8TextRow(st_->scan, col_offset, CellsAt(row, x, width), OptionIsOn(bopt::kTabs),
                      attr, wrap);
  } else {
    const std::string text =
        hex ? RenderHexRow(st_->scan, s.f.col_offset, s.view_width)
            : RenderTextRow(st_->scan, col_offset, width, OptionIsOn(bopt::kTabs));
    WriteAt(text, row, x, attr);
  }
  const bool cut_right = !hex && !wrap && !AtRowLineEnd(st_->scan);
  // Every row of the found line shows the hit's cells apart; the cut marks
  // and the marker digit go over them.
  if (line_start == s.f.found_pos) {
    MarkHit(row, first, false, x, hex ? s.view_width : width, col_offset);
  }
  DrawCutMarks(row, x, width, cut_left, cut_right);
  // The marker digit goes over the first text cell, as it covers the first
  // character in code page 437 (half a wide character left shows blank).
  if (marker >= 0) {
    WriteAt(std::string(1, static_cast<char>('0' + marker)), row, x, AttrFor(s.marker_colors));
  }
  RestoreMouse();
}

// The number column of a row: `line` right-aligned before one blank, in
// the frame colours; blanks for 0 (a row that goes on with its line, or
// lies past the end).
void Browser::DrawLineNumber(ScreenRow row, LineNumber line) {
  const int columns = st_->number_width;
  std::string number(static_cast<std::size_t>(columns), ' ');
  if (line != 0) {
    const std::string digits = std::to_string(line);
    if (static_cast<int>(digits.size()) < columns) {
      number.replace(static_cast<std::size_t>(columns) - 1 - digits.size(), digits.size(), digits);
    }
  }
  WriteAt(number, row, X1(), ColorAttr(color_role::kFrame));
}

// The marks of a row cut by the view's edges, in the frame colours, over
// its first and last text columns.
void Browser::DrawCutMarks(ScreenRow row, ScreenCol x, int width, bool left, bool right) {
  const Attr attr = ColorAttr(color_role::kFrame);
  if (right) WriteAt(std::string(1, kCutRight), row, x + width - 1, attr);
  if (left) WriteAt(std::string(1, kCutLeft), row, x, attr);
}

void Browser::DrawRow(ScreenRow row) { DrawRow(row, RowPlace{}); }

// The largest number a screen from the top line can show: one line a row.
int Browser::GuessNumberWidth() const {
  const BrowserFileState& f = st_->f;
  if (!NumberColumn()) return 0;
  LineNumber bottom = f.top_line + static_cast<LineNumber>(Y2() - Y1());
  if (f.line_count != 0) bottom = std::min(bottom, f.line_count);
  return DigitCount(std::max<LineNumber>(bottom, 1)) + 1;
}

int Browser::DrawRows(int number_width) {
  BrowserState& s = *st_;
  BrowserFileState& f = s.f;
  Scanner& scan = s.scan;
  s.number_width = number_width;
  const bool hex = OptionIsOn(bopt::kHex);
  const bool wrap = Wraps();
  if (wrap) {
    UseWrapLayout();
    ResetScanAt(TopRowPos());
  } else {
    ResetScan();
  }
  RowPlace place{f.top_pos, f.top_line, TopRowPos() == f.top_pos};
  LineNumber shown = 0;   // the largest number drawn
  s.drawn_top = -1;
  for (ScreenRow row = Y1(); row <= Y2(); ++row) {
    if (row == Y2()) {
      f.bottom_pos = scan.Pos();
      if (wrap) {
        s.drawn_top = TopRowPos();
        s.drawn_bottom = place;
      }
    }
    if (hex) {
      DrawRow(row);   // consumes its row
      continue;
    }
    if (place.first && scan.Pos() <= f.last_pos) shown = place.line;
    DrawRow(row, place);
    if (!wrap || AtRowLineEnd(scan)) {
      scan.NextLine();
      ++place.line;
      place.line_start = scan.Pos();
      place.first = true;
    } else {
      place.first = false;
    }
  }
  return hex || !f.numbers ? 0 : DigitCount(std::max<LineNumber>(shown, 1)) + 1;
}

void Browser::MarkHit(ScreenRow row, FilePos first, bool marker, ScreenCol x, int width,
                      int col_offset) {
  BrowserState& s = *st_;
  const FilePos after = s.scan.Pos();
  const bool hex = OptionIsOn(bopt::kHex);
  const HitRow hit{s.f.found_begin, s.f.found_end, col_offset, width,
                   OptionIsOn(bopt::kTabs), s.f.charset == Charset::kUtf8 && !hex};
  s.scan.Reset(first);
  const std::span<Cell> cells = CellsAt(row, x, width);
  const int count = static_cast<int>(cells.size());
  std::vector<CellSpan> spans;
  if (ProgramOutputShown()) {
    // The columns shown before the hit and up to its end; the hit's bytes
    // inside a sequence take none.
    const int cap = s.f.col_offset + s.view_width;
    const int from = ProgramColumnsTo(s.scan, s.f.found_begin, s.f.charset, hit.expand_tabs, cap);
    s.scan.Reset(first);
    const int to = ProgramColumnsTo(s.scan, s.f.found_end, s.f.charset, hit.expand_tabs, cap);
    spans.push_back({from - s.f.col_offset, to - s.f.col_offset});
  } else {
    spans = HitCells(s.scan, hit);
  }
  for (const CellSpan span : spans) {
    for (int c = std::max(span.first, marker ? 1 : 0); c < std::min(span.end, count); ++c) {
      Cell& cell = cells[static_cast<std::size_t>(c)];
      cell.attr = HitAttr(cell.attr, MonochromeDisplay());
    }
  }
  s.scan.Reset(after);
}

void Browser::UpdateContents() {
  Guard([&] {
    if (!IsShown()) return;
    BrowserState& s = *st_;
    BrowserFileState& f = s.f;
    s.view_width = X2() - X1() + 1;
    HideMouseSaving();
    // The number column is as wide as the largest number on the screen
    // needs (and one blank): guessed, and drawn again when the guess was
    // wrong.
    int width = GuessNumberWidth();
    // One screen to the next mostly keeps the width it had.
    if (width > 0 && s.number_width > 0 && s.number_width <= width &&
        s.number_width >= DigitCount(std::max<LineNumber>(f.top_line, 1)) + 1) {
      width = s.number_width;
    }
    if (Wraps() && f.wrap_line == f.top_pos && f.wrap_row > f.top_pos &&
        f.wrap_width != std::max(1, s.view_width - width)) {
      // The window changed width: the top row is the one that now holds
      // the top row's first byte.
      s.number_width = width;
      ResetScanAt(f.top_pos);
      f.wrap_row = LastRowBelow(f.top_pos, f.wrap_row + 1);
    }
    for (int pass = 0; pass < 3; ++pass) {
      const int needed = DrawRows(width);
      if (needed == width) break;
      width = needed;
    }
    if (Wraps()) f.wrap_width = TextWidth();
    UpdateSliders();
    RestoreMouse();
  });
}

void Browser::LayOutAgain() {
  Window::LayOutAgain();
  if (st_->status_hook && IsShown()) st_->status_hook(*this);
}

void Browser::UpdateSliders() {
  const BrowserFileState& f = st_->f;
  const FilePos vertical = f.top_line == f.line_count ? f.last_pos : f.top_pos;
  for (BarSide side : {BarSide::kLeft, BarSide::kRight}) SetSlider(side, vertical);
  for (BarSide side : {BarSide::kTop, BarSide::kBottom}) SetSlider(side, f.col_offset);
}

}  // namespace fvx
