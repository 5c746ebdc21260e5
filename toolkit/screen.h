// The virtual text screen: ScreenRows x ScreenCols cells of code page 437
// bytes (or, in UTF-8 text, any character) and DOS attributes (and, for
// program output, an underline), the video memory of the PC. Everything
// draws here; the console pushes it to the terminal before every wait.
//
// The screen is as large as the terminal, at least kMinScreenCols x
// kMinScreenRows; a resize lays it out again (screen_layout.h).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace fvx {

int ScreenRows();
// The shell raises the row count to at least kMinScreenRows. Rows beyond
// the device's height are kept in the virtual screen and not shown (the
// terminal console shows its size notice instead).
void SetScreenRows(int rows);
inline constexpr int kMinScreenRows = 24;
// The width every screen was drawn for; a wider screen centres what keeps
// this size (CentringShift).
inline constexpr int kMinScreenCols = 80;
int ScreenCols();
// How far right a window laid out for 80 columns moves to stand centred
// on the screen: 0 at 80 columns.
inline int CentringShift() { return (ScreenCols() - kMinScreenCols) / 2; }

bool MonochromeDisplay();

// Write text (code page 437 bytes) from (row, col) on in one attribute;
// characters beyond the last column are dropped, a row outside the screen is
// ignored.
void WriteAt(std::string_view text, ScreenRow row, ScreenCol col, Attr attr);
// The cells of a row from (row, col) on: `width` of them, or as many as the
// screen holds there (none off the screen). For text laid out in place
// (cell_line.h), as a program wrote into video memory.
std::span<Cell> CellsAt(ScreenRow row, ScreenCol col, int width);
// Write text centred on a row (the whole width).
void WriteCentred(std::string_view text, ScreenRow row, Attr attr);
void WriteCell(ScreenRow row, ScreenCol col, Cell cell);
Cell ReadCell(ScreenRow row, ScreenCol col);

// The colour or the monochrome half of a pair, by display type.
Attr AttrFor(ColorPair pair);

// The current text attribute and text area, as the run-time kept them.
Attr CurrentAttr();
void SetCurrentAttr(Attr attr);
void SetTextArea(ScreenCol x1, ScreenRow y1, ScreenCol x2, ScreenRow y2);
Rect TextArea();
// Blank the text area in the current attribute.
void ClearTextArea();

void HideCursor();
void ShowNormalCursor();
void PlaceCursor(ScreenRow row, ScreenCol col);

// Move the cells of a rectangle up (or down) by `lines`; the rows that come
// free are blanked in `attr`. `lines` 0, or at least the rectangle's height,
// blanks the whole rectangle (the video BIOS convention).
void ScrollAreaUp(Rect area, int lines, Attr attr);
void ScrollAreaDown(Rect area, int lines, Attr attr);

// Save and restore a rectangle of cells (windows over the saved screen).
std::vector<Cell> SaveRect(Rect area);
void RestoreRect(Rect area, const std::vector<Cell>& cells);

// The video settings of a DOS program (shadow buffer, BIOS scrolling, snow
// avoidance) have nothing to do on a terminal; they are accepted.
struct VideoSettings {
  bool use_shadow_buffer = true;
  bool bios_scroll = false;
  bool wait_for_retrace = false;
};
void SetVideoSettings(const VideoSettings& settings);
// Whether output goes to the real screen (not a virtual screen of the
// toolkit); always true here.
bool WritingToRealScreen();

// Push the screen to the device now (done anyway before every wait).
void FlushScreen();

// Tests: the screen as text decoded to Unicode, one string per row.
std::u8string RowText(ScreenRow row);
Attr AttrAt(ScreenRow row, ScreenCol col);

}  // namespace fvx
