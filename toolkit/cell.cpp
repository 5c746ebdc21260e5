// Cells: see cell.h.
#include "toolkit/cell.h"

#include "toolkit/glyphs.h"

namespace fvx {

// Turns cells back into characters: CellsText asks LoneHalf about each cell first, then takes the
// character from Shown.
char32_t Cell::Shown() const { return uni != 0 ? uni : Cp437ToUnicode(ch); }

bool Cell::AddMark(char32_t mark) {
  for (char32_t& slot : marks) {
    // Marks fill from the front, so the first 0 ends them; CellsText stops there.
    if (slot == 0) {
      slot = mark;
      return true;
    }
  }
  return false;
}

bool LoneHalf(const Cell* row, int count, int i) {
  switch (row[i].part) {
    case CellPart::kWhole: return false;
    case CellPart::kWideLeft:
      // Comparing `uni` too catches a left and a right half that are neighbours but come from
      // different characters.
      return i + 1 >= count || row[i + 1].part != CellPart::kWideRight ||
             row[i + 1].uni != row[i].uni;
    case CellPart::kWideRight:
      return i == 0 || row[i - 1].part != CellPart::kWideLeft || row[i - 1].uni != row[i].uni;
  }
  return false;
}

std::u8string CellsText(const Cell* row, int count) {
  std::u8string text;
  for (int i = 0; i < count; ++i) {
    const Cell& cell = row[i];
    if (LoneHalf(row, count, i)) {
      text.push_back(u8' ');
      continue;
    }
    // Its left half has already given the character.
    if (cell.part == CellPart::kWideRight) continue;
    AppendUtf8(text, cell.Shown());
    for (char32_t mark : cell.marks) {
      if (mark == 0) break;
      AppendUtf8(text, mark);
    }
  }
  return text;
}

}  // namespace fvx
