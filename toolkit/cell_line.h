// Laying characters out in screen columns: one row of cells that shows
// `width` columns of a text after its first `hidden` ones.
//
// The caller puts the text's characters in turn and the line counts the
// columns they take (from 1, hidden ones included). A code page 437 glyph
// takes one column; any other character what the width table gives. A
// wide character cut by either edge of the row shows as a blank, so no
// half of one is ever drawn. A combining mark goes on the character before
// it, when that one is drawn; at the start of the row, or after a blank
// left by a tab or a cut character, there is nothing to draw it on and it
// is dropped. Control characters other than the code page 437 glyphs (the
// C1 range) show as U+FFFD.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cell.h"

namespace fvx {

class CellLine {
 public:
  // Pre: hidden >= 0, width >= 0. The row starts blank.
  CellLine(int hidden, int width);

  // The column the next character starts at, from 1.
  int Column() const { return column_; }
  // Whether every column of the row has been reached.
  bool Full() const { return column_ > hidden_ + width_; }

  // One column showing the glyph of a code page 437 byte.
  void PutGlyph(std::uint8_t byte);
  // A character by its kind (char_width.h).
  void PutChar(char32_t ch);
  // Move on to `column`, leaving the columns before it blank (a tab); not
  // beyond the column after the row.
  void SkipTo(int column);

  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  // The cell of `column`, or nullptr when the column is not shown.
  Cell* At(int column);

  int hidden_;
  int width_;
  int column_ = 1;
  int base_ = -1;   // index of the cell the last character went into, or -1
  std::vector<Cell> cells_;
};

}  // namespace fvx
