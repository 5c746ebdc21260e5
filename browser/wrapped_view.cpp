// Wrapped lines: the rows a line longer than the window takes, walked
// forward one row at a time and backward through the table of row starts
// (wrap_rows.h), and the switches of wrapping and of the number column.
//
// While lines wrap, TopPos and TopLine stay the top line's start and
// number, as every other command expects; the top row's own start is kept
// beside them (BrowserFileState::wrap_row) and is forgotten whenever the
// top line changes by any other way. A row ends where drawing it ends:
// after the text width's columns, before a wide character that would be
// cut, or at the line's end. Tab stops count from the row's first column.
#include <algorithm>
#include <cstring>
#include <vector>

#include "browser/browser_state.h"
#include "browser/program_row.h"
#include "browser/row_render.h"

namespace fvx {

bool Browser::Wraps() const { return st_->f.wrap && !OptionIsOn(bopt::kHex); }

bool Browser::Wrapping() const { return st_->f.wrap; }
bool Browser::LineNumbersShown() const { return st_->f.numbers; }

void Browser::SetWrapDefault(bool on) { st_->wrap_default = on; }
void Browser::SetLineNumbersDefault(bool on) { st_->numbers_default = on; }

bool Browser::NumberColumn() const { return st_->f.numbers && !OptionIsOn(bopt::kHex); }

int Browser::TextWidth() const {
  return std::max(1, st_->view_width - st_->number_width);
}

FilePos Browser::TopRowPos() const {
  const BrowserFileState& f = st_->f;
  return Wraps() && f.wrap_line == f.top_pos && f.wrap_row >= f.top_pos ? f.wrap_row : f.top_pos;
}

void Browser::SetTopRow(FilePos row) {
  st_->f.wrap_line = st_->f.top_pos;
  st_->f.wrap_row = row;
}

void Browser::ForgetTopRow() { st_->f.wrap_line = -1; }

// The scan at `pos`, keeping its page when it is there already (a walk of
// rows goes back and forth over the same bytes). Pre: the scan was reset
// in this operation.
void Browser::ScanFrom(FilePos pos) {
  if (st_->scan.Pos() != pos) st_->scan.Reset(pos);
}

void Browser::UseWrapLayout() {
  const BrowserState& s = *st_;
  WrapRows::Key key;
  key.width = TextWidth();
  key.tabs = OptionIsOn(bopt::kTabs);
  key.utf8 = s.f.charset == Charset::kUtf8;
  key.mask = s.char_mask;
  key.line_ends = static_cast<int>(s.f.line_ends);
  key.last_pos = s.f.last_pos;
  st_->wrap_rows.Use(key);
}

// One row from the scan position, laid out as it would be drawn but kept
// off the screen; the scan ends where the row does.
void Browser::SkipRow() {
  BrowserState& s = *st_;
  const int width = TextWidth();
  const bool tabs = OptionIsOn(bopt::kTabs);
  static thread_local std::vector<Cell> scratch;
  if (ProgramOutputShown()) {
    // Its escape sequences take no columns: the rows end where it draws them.
    scratch.resize(static_cast<std::size_t>(width));
    RenderProgramRow(s.scan, 0, scratch, tabs, s.f.charset, 0, StyleRoom::kColors);
  } else if (s.f.charset == Charset::kUtf8) {
    scratch.resize(static_cast<std::size_t>(width));
    RenderUtf8TextRow(s.scan, 0, scratch, tabs, 0, true);
  } else {
    SkipTextRow(s.scan, width, tabs);
  }
}

// From a row's start to the next row's; true when that one begins a new
// line (or lies past the file's end).
bool Browser::StepRow() {
  SkipRow();
  if (!AtRowLineEnd(st_->scan)) return false;
  st_->scan.NextLine();
  return true;
}

// The last row start of the line at `line_start` below `limit` (Pre:
// line_start < limit). The line is walked once, as far as needed, noting
// every kStride-th row start; after that the answer is at most kStride
// rows from a noted start.
FilePos Browser::LastRowBelow(FilePos line_start, FilePos limit) {
  Scanner& scan = st_->scan;
  UseWrapLayout();
  WrapRows::Line& line = st_->wrap_rows.For(line_start);
  if (!line.complete && line.walked < limit) {
    // Every row start from the walk's end up to `limit` is passed here, so
    // the last of them below it is the answer.
    FilePos last = line.walked;
    ScanFrom(line.walked);
    while (!line.complete && line.walked < limit) {
      if (StepRow()) {
        line.complete = true;
        break;
      }
      line.walked = scan.Pos();
      ++line.rows_walked;
      if (line.rows_walked % WrapRows::kStride == 0) line.every.push_back(line.walked);
      if (line.walked < limit) last = line.walked;
    }
    return last;
  }
  const auto above = std::lower_bound(line.every.begin(), line.every.end(), limit);
  FilePos last = *std::prev(above);
  ScanFrom(last);
  while (!StepRow() && scan.Pos() < limit) last = scan.Pos();
  return last;
}

// The row before the one at `row` of the line at `line_start`: in the same
// line, or the last row of the line before. False at the file's start.
bool Browser::PrevRowStart(FilePos& row, FilePos& line_start) {
  if (row > line_start) {
    row = LastRowBelow(line_start, row);
    return true;
  }
  if (line_start <= 0) return false;
  ScanFrom(line_start);
  st_->scan.PrevLine();
  const FilePos previous = st_->scan.Pos();
  row = FitsOneRow(previous, line_start) ? previous : LastRowBelow(previous, line_start);
  line_start = previous;
  return true;
}

// Whether the bytes [from, to) take one row at most: no more of them than
// the row has columns (no character takes more columns than bytes), and no
// tab that expansion could widen.
bool Browser::FitsOneRow(FilePos from, FilePos to) {
  if (to - from > TextWidth()) return false;
  if (!OptionIsOn(bopt::kTabs)) return true;
  Scanner& scan = st_->scan;
  ScanFrom(from);
  if (from > scan.GetLayout().last_pos) return true;
  const Scanner::PageBytes page = scan.CurrentPage();
  if (to <= page.base + page.count) {
    const std::uint8_t* start = page.bytes + (from - page.base);
    return std::memchr(start, 9, static_cast<std::size_t>(to - from)) == nullptr;
  }
  for (; scan.Pos() < to; scan.Advance()) {
    if (scan.Fetch() == 9) return false;
  }
  return true;
}

// Move the top row down by up to `n` rows; it stops at the last byte, as
// the top line does without wrapping.
void Browser::RowsDown(int n) {
  BrowserFileState& f = st_->f;
  Scanner& scan = st_->scan;
  UseWrapLayout();
  const RowPlace& bottom = st_->drawn_bottom;
  if (n == TextRect().Height() - 1 && st_->drawn_top == TopRowPos() && f.bottom_pos < f.last_pos &&
      bottom.line_start >= 0) {
    // A page: the bottom row of the screen drawn becomes the top row.
    f.top_pos = bottom.line_start;
    f.top_line = bottom.line;
    SetTopRow(f.bottom_pos);
    return;
  }
  FilePos row = TopRowPos();
  FilePos line_start = f.top_pos;
  LineNumber line = f.top_line;
  ResetScanAt(row);
  for (int i = 0; i < n; ++i) {
    if (row >= f.last_pos) {
      // The count is learnt only where a line begins, as without wrapping.
      if (row == line_start && f.line_count == 0) f.line_count = line;
      break;
    }
    if (StepRow()) {
      ++line;
      line_start = scan.Pos();
    }
    row = scan.Pos();
  }
  f.top_pos = line_start;
  f.top_line = line;
  SetTopRow(row);
}

void Browser::RowsUp(int n) {
  BrowserFileState& f = st_->f;
  UseWrapLayout();
  ResetScanAt(TopRowPos());
  FilePos row = TopRowPos();
  FilePos line_start = f.top_pos;
  LineNumber line = f.top_line;
  for (int i = 0; i < n; ++i) {
    const FilePos before = line_start;
    if (!PrevRowStart(row, line_start)) break;
    if (line_start != before) --line;
  }
  f.top_pos = line_start;
  f.top_line = line;
  SetTopRow(row);
}

// End while wrapping: the file's last row at the bottom of the window.
void Browser::WrappedEnd() {
  BrowserFileState& f = st_->f;
  CountLines();
  TopAtCountedEnd();
  if (f.top_pos > f.last_pos && f.last_pos >= 0) {
    // The position after the last byte: the last line is the one before.
    ResetScan();
    st_->scan.PrevLine();
    if (st_->scan.Pos() < f.top_pos) {
      f.top_pos = st_->scan.Pos();
      --f.top_line;
    }
  }
  // The rows are found at the width the redraw will have.
  st_->number_width = GuessNumberWidth();
  ResetScan();
  FilePos row = f.top_pos;
  if (f.top_pos <= f.last_pos) row = LastRowBelow(f.top_pos, f.last_pos + 1);
  SetTopRow(row);
  RowsUp(TextRect().Height() - 1);
}

void Browser::ToggleWrap() {
  BrowserFileState& f = st_->f;
  f.wrap = !f.wrap;
  // Sideways scrolling has no meaning while lines wrap.
  if (f.wrap) f.col_offset = 0;
  ForgetTopRow();
  UpdateContents();
}

void Browser::ToggleLineNumbers() {
  st_->f.numbers = !st_->f.numbers;
  ForgetTopRow();
  UpdateContents();
}

}  // namespace fvx
