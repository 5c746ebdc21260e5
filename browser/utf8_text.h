// Reading a line of UTF-8 text character by character through the scanner,
// and what the row renderer, the right edge and the search's sideways
// scroll need of it: columns.
//
// A character is a valid sequence; a byte that starts none, an ASCII byte
// and a control byte are one character each, shown as their code page 437
// glyphs. The sequence's bytes are fetched one by one through the scanner,
// so a sequence across a page edge reads as it does inside a page, and one
// cut by the end of the file is not valid (the bytes past the end are not
// there). Line ends are tested as the code page 437 rows test them, by the
// file's convention: no byte of a line end can be part of a sequence.
#pragma once

#include <cstdint>
#include <limits>

#include "browser/scanner.h"

namespace fvx {

class CellLine;

struct TextChar {
  enum class Kind : std::uint8_t {
    kEnd,    // the line's end, or past the file's end (nothing consumed)
    kTab,
    kByte,   // one byte shown as its glyph
    kChar,   // a character of more than one byte
  };
  Kind kind = Kind::kEnd;
  std::uint8_t byte = 0;   // kByte: the masked byte
  char32_t ch = 0;         // kChar
  int length = 0;          // bytes consumed
};

// The character at the scan position; the scan moves past it.
TextChar ReadUtf8Char(Scanner& scan);

// The screen columns a character other than the line end takes at
// `column` (from 0): for a tab, up to the next stop when `expand_tabs`.
int Utf8Columns(const TextChar& c, int column, bool expand_tabs);

// The display width of the line from the scan position, in screen columns;
// leaves the scan at the line's end. A line found wider than `limit` gives
// a width above it and leaves the scan where the walk stopped (RightEdge
// does not walk a long line to its end).
int Utf8LineWidth(Scanner& scan, bool expand_tabs, int limit = std::numeric_limits<int>::max());

// The columns of the characters that start in [Pos, to), from the line's
// start at the scan position, counted up to `cap` at most (a walk on a very
// long line stops there).
int Utf8ColumnsTo(Scanner& scan, FilePos to, bool expand_tabs, int cap);

// Draws the combining marks that follow the scan position on the character
// before them in `line`; the scan stops at the first thing that is not one.
void PutTrailingMarks(Scanner& scan, CellLine& line);

}  // namespace fvx
