// Turning the bytes from the scan position on into the text of one screen
// row, in text display or in hex display. Pure apart from the scan: the
// browser chooses the attribute and writes the row (browser_draw.cpp).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "browser/scanner.h"
#include "toolkit/cell.h"

namespace fvx {

// Text display: the row of `view_width` columns that shows the line from the
// scan position on, `col_offset` columns hidden at the left. Stops at the
// start of the line's end (not consumed) or after the last visible column,
// in the middle of a wide line; the caller then walks to the next line. Tabs go
// to the next stop of 8 when `expand_tabs`; byte 26 (the end-of-file mark)
// shows as a blank.
std::string RenderTextRow(Scanner& scan, int col_offset, int view_width,
                          bool expand_tabs);

// The same row laid out but not drawn: the scan ends where RenderTextRow
// would leave it (a wrapped row's end).
void SkipTextRow(Scanner& scan, int view_width, bool expand_tabs);

// Text display of a UTF-8 file: the same row in screen columns, as cells
// in `attr`. Each character takes the
// columns the width table gives; a wide character cut by either edge shows
// as a blank; the combining marks after the last visible character are
// read as well, so that they are drawn with it.
// The row is laid out in `cells`, as many columns as there are cells (the
// Browser passes its row of the screen). A row that wraps (`wrap`) ends
// before a wide character that would be cut at its right edge.
void RenderUtf8TextRow(Scanner& scan, int col_offset, std::span<Cell> cells, bool expand_tabs,
                       Attr attr, bool wrap = false);

// Whether the scan stands at its line's end (or past the file's end): after
// a row, whether the line goes on past the row. Leaves Pos as it was.
bool AtRowLineEnd(Scanner& scan);

// Hex display: offset, byte pairs and characters of the row at the scan
// position (row size 8: narrow, 40 columns; 16: wide, 75 columns, more in
// files whose offsets need more than six digits), then the horizontal
// scroll. Consumes the row. An empty row past the end.
std::string RenderHexRow(Scanner& scan, int col_offset, int view_width);

}  // namespace fvx
