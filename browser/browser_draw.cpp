// Drawing the window: one row at the scan position (its attribute, marker
// digit and text), the full redraw, and the scroll-bar sliders.
//
// Rows are drawn only while the window is shown. The shell chooses the
// display mode of a file (ToggleHex) before the window is first shown; rows
// drawn then would be saved under the frame as if they were the screen
// beneath and come back when the window is hidden.
#include <algorithm>

#include "browser/browser_state.h"
#include "browser/hit_cells.h"
#include "browser/program_row.h"
#include "browser/program_text.h"
#include "browser/row_render.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx {

void Browser::DrawRow(ScreenRow row) {
  const BrowserState& s = *st_;
  const FilePos first = s.scan.Pos();
  ColorPair pair = TextColors();
  bool highlighted = false;   // in the found or the block colours
  if (first == s.f.found_pos) {
    pair = s.found_colors;
    highlighted = true;
  } else if (s.f.block_shown && s.f.block_begin.pos <= first && first < s.f.block_end.pos) {
    pair = s.block_colors;
    highlighted = true;
  }
  int marker = -1;
  for (int n = 9; n >= 0; --n) {
    if (s.f.markers[static_cast<std::size_t>(n)].pos == first) {
      marker = n;
      break;
    }
  }
  const Attr attr = AttrFor(pair);
  if (ProgramOutputShown()) {
    const StyleRoom room = highlighted           ? StyleRoom::kHighlighted
                           : MonochromeDisplay() ? StyleRoom::kMonochrome
                                                 : StyleRoom::kColors;
    HideMouseSaving();
    RenderProgramRow(st_->scan, s.f.col_offset, CellsAt(row, X1(), s.view_width),
                     OptionIsOn(bopt::kTabs), s.f.charset, attr, room);
    if (first == s.f.found_pos) MarkHit(row, first, false);
    if (marker >= 0) {
      WriteAt(std::string(1, static_cast<char>('0' + marker)), row, X1(),
              AttrFor(s.marker_colors));
    }
    RestoreMouse();
    return;
  }
  if (s.f.charset == Charset::kUtf8 && !OptionIsOn(bopt::kHex)) {
    // The marker digit goes over the first cell, as it covers the first
    // character in code page 437 (half a wide character left shows blank).
    HideMouseSaving();
    RenderUtf8TextRow(st_->scan, s.f.col_offset, CellsAt(row, X1(), s.view_width),
                      OptionIsOn(bopt::kTabs), attr);
    if (first == s.f.found_pos) MarkHit(row, first, false);
    if (marker >= 0) {
      WriteAt(std::string(1, static_cast<char>('0' + marker)), row, X1(),
              AttrFor(s.marker_colors));
    }
    RestoreMouse();
    return;
  }
  const std::string text =
      OptionIsOn(bopt::kHex)
          ? RenderHexRow(st_->scan, s.f.col_offset, s.view_width)
          : RenderTextRow(st_->scan, s.f.col_offset, s.view_width, OptionIsOn(bopt::kTabs));
  HideMouseSaving();
  if (marker < 0) {
    WriteAt(text, row, X1(), attr);
  } else {
    WriteAt(std::string(1, static_cast<char>('0' + marker)), row, X1(),
            AttrFor(s.marker_colors));
    if (text.size() > 1) WriteAt(std::string_view(text).substr(1), row, X1() + 1, attr);
  }
  if (first == s.f.found_pos) MarkHit(row, first, marker >= 0);
  RestoreMouse();
}

void Browser::MarkHit(ScreenRow row, FilePos first, bool marker) {
  BrowserState& s = *st_;
  const FilePos after = s.scan.Pos();
  const bool hex = OptionIsOn(bopt::kHex);
  const HitRow hit{s.f.found_begin, s.f.found_end, s.f.col_offset, s.view_width,
                   OptionIsOn(bopt::kTabs), s.f.charset == Charset::kUtf8 && !hex};
  s.scan.Reset(first);
  const std::span<Cell> cells = CellsAt(row, X1(), s.view_width);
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
    s.view_width = static_cast<std::uint8_t>(X2() - X1() + 1);
    HideMouseSaving();
    ResetScan();
    const bool hex = OptionIsOn(bopt::kHex);
    for (ScreenRow row = Y1(); row <= Y2(); ++row) {
      if (row == Y2()) s.f.bottom_pos = s.scan.Pos();
      DrawRow(row);
      if (!hex) s.scan.NextLine();
    }
    UpdateSliders();
    RestoreMouse();
  });
}

void Browser::UpdateSliders() {
  const BrowserFileState& f = st_->f;
  const FilePos vertical = f.top_line == f.line_count ? f.last_pos : f.top_pos;
  for (BarSide side : {BarSide::kLeft, BarSide::kRight}) SetSlider(side, vertical);
  for (BarSide side : {BarSide::kTop, BarSide::kBottom}) SetSlider(side, f.col_offset);
}

}  // namespace fvx
