// The virtual text screen: writes, the text attribute and area, the cursor,
// scrolling and saved rectangles.
//
// Coordinates are 1-based as the PC counted them. Every write clips to the
// screen instead of failing, as direct video writes did: what falls outside
// is dropped. Nothing here talks to the terminal; FlushScreen (and every
// wait) hands the whole screen to the console, which sends the changes.
#include "toolkit/screen.h"

#include <algorithm>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ToolkitState& Tk() { return ToolkitSession::Current().State(); }

// The part of `area` that lies on the screen (may be empty: x1 > x2).
Rect ClipToScreen(const ToolkitState& state, Rect area) {
  area.x1 = std::max(area.x1, 1);
  area.y1 = std::max(area.y1, 1);
  area.x2 = std::min(area.x2, state.cols);
  area.y2 = std::min(area.y2, state.rows);
  return area;
}

bool Empty(const Rect& area) { return area.x1 > area.x2 || area.y1 > area.y2; }

void FillRows(ToolkitState& state, const Rect& area, ScreenRow first,
              ScreenRow last, Attr attr) {
  for (ScreenRow row = first; row <= last; ++row) {
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      state.At(row, col) = Cell{' ', attr};
    }
  }
}
}  // namespace

int ScreenRows() { return Tk().rows; }
int ScreenCols() { return Tk().cols; }

void SetScreenRows(int rows) {
  ToolkitState& state = Tk();
  if (rows != state.rows) state.Resize(rows, state.cols);
}

bool MonochromeDisplay() {
  return ToolkitSession::Active() && Tk().monochrome;
}

void WriteAt(std::string_view text, ScreenRow row, ScreenCol col, Attr attr) {
  ToolkitState& state = Tk();
  if (row < 1 || row > state.rows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ScreenCol at = col + static_cast<int>(i);
    if (at > state.cols) break;
    if (at < 1) continue;
    state.At(row, at) = Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
}

std::span<Cell> CellsAt(ScreenRow row, ScreenCol col, int width) {
  ToolkitState& state = Tk();
  if (row < 1 || row > state.rows || col < 1 || col > state.cols || width <= 0) return {};
  return {&state.At(row, col), static_cast<std::size_t>(std::min(width, state.cols - col + 1))};
}

void WriteCentred(std::string_view text, ScreenRow row, Attr attr) {
  const int cols = ScreenCols();
  int length = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(cols)));
  WriteAt(text.substr(0, static_cast<std::size_t>(length)), row, (cols - length) / 2 + 1, attr);
}

void WriteCell(ScreenRow row, ScreenCol col, Cell cell) {
  ToolkitState& state = Tk();
  if (state.OnScreen(row, col)) state.At(row, col) = cell;
}

Cell ReadCell(ScreenRow row, ScreenCol col) {
  ToolkitState& state = Tk();
  return state.OnScreen(row, col) ? state.At(row, col) : Cell{};
}

Attr AttrFor(ColorPair pair) {
  return MonochromeDisplay() ? pair.mono : pair.color;
}

Attr CurrentAttr() { return Tk().current_attr; }
void SetCurrentAttr(Attr attr) { Tk().current_attr = attr; }

void SetTextArea(ScreenCol x1, ScreenRow y1, ScreenCol x2, ScreenRow y2) {
  ToolkitState& state = Tk();
  // As the run-time's Window: an area that does not fit is ignored.
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > state.cols ||
      y2 > state.rows) {
    return;
  }
  state.text_area = Rect{x1, y1, x2, y2};
  state.cursor.row = y1;
  state.cursor.col = x1;
}

Rect TextArea() { return Tk().text_area; }

void ClearTextArea() {
  ToolkitState& state = Tk();
  Rect area = ClipToScreen(state, state.text_area);
  if (Empty(area)) return;
  FillRows(state, area, area.y1, area.y2, state.current_attr);
  state.cursor.row = area.y1;
  state.cursor.col = area.x1;
}

void HideCursor() { Tk().cursor.visible = false; }
void ShowNormalCursor() { Tk().cursor.visible = true; }

void PlaceCursor(ScreenRow row, ScreenCol col) {
  ToolkitState& state = Tk();
  state.cursor.row = std::clamp(row, 1, state.rows);
  state.cursor.col = std::clamp(col, 1, state.cols);
}

// `lines` of 0, or as many as the area is high, blank the whole area (the
// video BIOS convention the toolkit kept).
void ScrollAreaUp(Rect area, int lines, Attr attr) {
  ToolkitState& state = Tk();
  area = ClipToScreen(state, area);
  if (Empty(area) || lines < 0) return;
  int height = area.Height();
  if (lines == 0 || lines >= height) {
    FillRows(state, area, area.y1, area.y2, attr);
    return;
  }
  for (ScreenRow row = area.y1; row <= area.y2 - lines; ++row) {
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      state.At(row, col) = state.At(row + lines, col);
    }
  }
  FillRows(state, area, area.y2 - lines + 1, area.y2, attr);
}

void ScrollAreaDown(Rect area, int lines, Attr attr) {
  ToolkitState& state = Tk();
  area = ClipToScreen(state, area);
  if (Empty(area) || lines < 0) return;
  int height = area.Height();
  if (lines == 0 || lines >= height) {
    FillRows(state, area, area.y1, area.y2, attr);
    return;
  }
  for (ScreenRow row = area.y2; row >= area.y1 + lines; --row) {
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      state.At(row, col) = state.At(row - lines, col);
    }
  }
  FillRows(state, area, area.y1, area.y1 + lines - 1, attr);
}

// The cells row by row over the whole of `area`; cells off the screen are
// kept as blanks so that RestoreRect of the same area lines up.
std::vector<Cell> SaveRect(Rect area) {
  ToolkitState& state = Tk();
  std::vector<Cell> cells;
  if (area.x1 > area.x2 || area.y1 > area.y2) return cells;
  cells.reserve(static_cast<std::size_t>(area.Width() * area.Height()));
  for (ScreenRow row = area.y1; row <= area.y2; ++row) {
    for (ScreenCol col = area.x1; col <= area.x2; ++col) {
      cells.push_back(state.OnScreen(row, col) ? state.At(row, col) : Cell{});
    }
  }
  return cells;
}

void RestoreRect(Rect area, const std::vector<Cell>& cells) {
  ToolkitState& state = Tk();
  if (area.x1 > area.x2 || area.y1 > area.y2) return;
  std::size_t i = 0;
  for (ScreenRow row = area.y1; row <= area.y2; ++row) {
    for (ScreenCol col = area.x1; col <= area.x2; ++col, ++i) {
      if (i >= cells.size()) return;
      if (state.OnScreen(row, col)) state.At(row, col) = cells[i];
    }
  }
}

void SetVideoSettings(const VideoSettings& settings) { Tk().video = settings; }
bool WritingToRealScreen() { return true; }

void FlushScreen() { Tk().Present(); }

std::u8string RowText(ScreenRow row) {
  ToolkitState& state = Tk();
  if (row < 1 || row > state.rows) return {};
  return CellsText(&state.At(row, 1), state.cols);
}

Attr AttrAt(ScreenRow row, ScreenCol col) { return ReadCell(row, col).attr; }

}  // namespace fvx
