// Which cells of the found row show the bytes of the hit, so that they are
// drawn apart from the rest of the row (found colours swapped; reverse
// video on a monochrome display).
//
// The cells are worked out after the row is drawn, by the row's own rules:
// in text display the columns the bytes before the hit take (tabs to their
// stops when expanded, UTF-8 characters by their width), in hex display
// the byte pairs and the characters of the hit's bytes on the row, both
// moved by the sideways scroll and cut to the window.
#pragma once

#include <vector>

#include "browser/scanner.h"
#include "toolkit/types.h"

namespace fvx {

// Cells [first, end) of the row, from 0.
struct CellSpan {
  int first = 0;
  int end = 0;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

struct HitRow {
  FilePos begin = 0;  // the hit: bytes [begin, end)
  FilePos end = 0;
  int col_offset = 0;
  int view_width = 0;
  bool expand_tabs = false;
  bool utf8 = false;  // text display of a UTF-8 file
};

// The spans of the row that begins at the scan position; the scan moves.
// The hit's bytes on other rows have no cells here.
std::vector<CellSpan> HitCells(Scanner& scan, const HitRow& hit);

// The attribute a hit's cell is drawn in, for a found-row cell in `attr`.
Attr HitAttr(Attr attr, bool monochrome);

}  // namespace fvx
