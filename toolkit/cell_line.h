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
//
// The cells are the caller's, often a row of the screen itself (CellsAt),
// so a row is laid out where it shows and no cell is written twice. The
// row renderer puts every character of every row through here, so the
// common steps are inline.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/cell.h"
#include "toolkit/char_width.h"

namespace fvx {

class CellLine {
 public:
  // Lays out into `cells`, as many columns as there are cells, every cell
  // in `attr`; Finish blanks what no character reached. Pre: hidden >= 0.
  CellLine(std::span<Cell> cells, int hidden, Attr attr = 0x07);

  // The attribute and underline of the characters put from now on (text
  // that styles itself); the blanks no character reached, a tab's among
  // them, stay in the row's attribute.
  void SetStyle(Attr attr, bool underline) {
    attr_ = attr;
    underline_ = underline;
  }

  // The column the next character starts at, from 1.
  int Column() const { return column_; }
  // Whether every column of the row has been reached.
  bool Full() const { return column_ > hidden_ + width_; }
  // For rows that wrap: a wide character that would be cut by the right
  // edge is left for the next row; the row ends before it (Full).
  void KeepWideWhole() { wide_whole_ = true; }
  // Whether `ch`, put now, would be left for the next row.
  bool EndsBefore(char32_t ch) const {
    return wide_whole_ && column_ == hidden_ + width_ && column_ > hidden_ + 1 &&
           KindOf(ch) == CharKind::kWide;
  }
  // End the row here (the rest of it stays blank).
  void EndRow() { column_ = hidden_ + width_ + 1; }

  // One column showing the glyph of a code page 437 byte.
  void PutGlyph(std::uint8_t byte) {
    base_ = -1;
    if (Cell* cell = At(column_)) {
      Set(*cell, byte, 0, CellPart::kWhole);
      base_ = column_ - hidden_ - 1;
    }
    ++column_;
  }
  // A character by its kind (char_width.h).
  void PutChar(char32_t ch) {
    const CharKind kind = KindOf(ch);
    if (kind == CharKind::kNarrow && (ch < 0x80 || ch >= 0xA0)) {
      base_ = -1;
      if (Cell* cell = At(column_)) {
        SetChar(*cell, ch, CellPart::kWhole);
        base_ = column_ - hidden_ - 1;
      }
      ++column_;
    } else if (kind == CharKind::kWide) {
      PutWide(ch);
    } else {
      PutOther(ch, kind);
    }
  }
  // Move on to `column`, leaving the columns before it blank (a tab); not
  // beyond the column after the row.
  void SkipTo(int column);

  // Lay out the UTF-8 text in [p, end), as PutChar and PutGlyph would one
  // character at a time (a byte that starts no valid sequence as its
  // glyph), until the row is full or a byte the caller decides on: a
  // control byte (below 32), or a sequence cut by `end`. Gives where it
  // stopped. This is the row renderer's inner loop, kept in locals.
  const std::uint8_t* PutUtf8Run(const std::uint8_t* p, const std::uint8_t* end);

  // Blank the columns after the last one a character reached.
  void Finish();

 private:
  void Set(Cell& cell, std::uint8_t byte, char32_t uni, CellPart part) const {
    cell.ch = byte;
    cell.attr = attr_;
    cell.part = part;
    cell.underline = underline_;
    cell.uni = uni;
    cell.marks = {};
  }
  void Blank(Cell& cell) const {
    cell = Cell{};
    cell.attr = row_attr_;
  }
  void SetChar(Cell& cell, char32_t ch, CellPart part) const {
    if (ch < 0x80) {
      Set(cell, static_cast<std::uint8_t>(ch), 0, part);   // ASCII is its own glyph
    } else {
      Set(cell, ' ', ch, part);
    }
  }
  // The cell of `column`, or nullptr when the column is not shown. The
  // cells before it are laid out (blanks where nothing was put); those
  // after it are not yet.
  Cell* At(int column) {
    if (column <= hidden_ || column > hidden_ + width_) return nullptr;
    const int index = column - hidden_ - 1;
    while (filled_ < index) Blank(cells_[static_cast<std::size_t>(filled_++)]);
    if (filled_ <= index) filled_ = index + 1;
    return &cells_[static_cast<std::size_t>(index)];
  }
  void PutWide(char32_t ch);
  // Marks, hidden characters and the C1 controls.
  void PutOther(char32_t ch, CharKind kind);

  int hidden_;
  int width_;
  Attr attr_;           // of the characters
  Attr row_attr_;       // of the blanks
  bool underline_ = false;
  int column_ = 1;
  int base_ = -1;   // index of the cell the last character went into, or -1
  int filled_ = 0;  // cells laid out
  bool wide_whole_ = false;
  std::span<Cell> cells_;
};

}  // namespace fvx
