// One cell of the virtual screen, and what a row of cells shows.
//
// A cell holds a code page 437 byte, drawn as its PC glyph as the video
// memory did, or any other character (UTF-8 text): then `uni` holds it, with
// the combining marks drawn on it. A character two columns wide takes two
// cells, its left and its right half; the console draws the character at
// the left half and skips the right one. When something is written over
// one half, the other half is left alone in its cell and shows as a blank,
// so a half character is never drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/types.h"

namespace fvx {

enum class CellPart : std::uint8_t { kWhole, kWideLeft, kWideRight };

// Combining marks one cell keeps; more on one character are not drawn.
inline constexpr std::size_t kCellMarks = 4;

struct Cell {
  std::uint8_t ch = ' ';   // code page 437 byte, drawn when `uni` is 0
  Attr attr = 0x07;
  CellPart part = CellPart::kWhole;
  // Drawn underlined, beside what the attribute says: the underline of
  // program output (the PC's colour attributes had none).
  bool underline = false;
  char32_t uni = 0;        // any character, drawn as itself; 0: the glyph of `ch`
  std::array<char32_t, kCellMarks> marks{};  // combining marks, 0 after the last

  friend bool operator==(const Cell&, const Cell&) = default;

  // The character the cell holds (the glyph of `ch` when `uni` is 0).
  char32_t Shown() const;
  // Add a combining mark; false when the cell has no room for more.
  bool AddMark(char32_t mark);
};

// A cell that holds `ch` (0 is not a character here), one whole cell or one
// half of a wide character.
inline Cell CharCell(char32_t ch, Attr attr = 0x07, CellPart part = CellPart::kWhole) {
  Cell cell;
  cell.attr = attr;
  cell.part = part;
  if (ch < 0x80) {
    cell.ch = static_cast<std::uint8_t>(ch);   // ASCII is its own glyph
  } else {
    cell.uni = ch;
  }
  return cell;
}

// Whether cell i of a row of `count` cells is the half of a wide character
// whose other half is gone (overwritten, or cut by the row's end).
bool LoneHalf(const Cell* row, int count, int i);

// The text a row of cells shows, as UTF-8: each character once (the right
// half of a wide one adds nothing), its marks after it, a lone half as a
// blank.
std::u8string CellsText(const Cell* row, int count);

}  // namespace fvx
