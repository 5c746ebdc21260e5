// Laying out a row: see cell_line.h.
#include "toolkit/cell_line.h"

#include <algorithm>

#include "toolkit/char_width.h"

namespace fvx {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

CellLine::CellLine(int hidden, int width)
    : hidden_(hidden), width_(width), cells_(static_cast<std::size_t>(width)) {}

Cell* CellLine::At(int column) {
  if (column <= hidden_ || column > hidden_ + width_) return nullptr;
  return &cells_[static_cast<std::size_t>(column - hidden_ - 1)];
}

void CellLine::PutGlyph(std::uint8_t byte) {
  base_ = -1;
  if (Cell* cell = At(column_)) {
    *cell = Cell{};
    cell->ch = byte;
    base_ = column_ - hidden_ - 1;
  }
  ++column_;
}

void CellLine::PutChar(char32_t ch) {
  const CharKind kind = KindOf(ch);
  switch (kind) {
    case CharKind::kHidden:
      return;
    case CharKind::kMark:
      if (base_ >= 0) cells_[static_cast<std::size_t>(base_)].AddMark(ch);
      return;
    case CharKind::kNarrow:
      base_ = -1;
      if (Cell* cell = At(column_)) {
        *cell = CharCell(ch < 0xA0 && ch >= 0x80 ? kReplacement : ch);
        base_ = column_ - hidden_ - 1;
      }
      ++column_;
      return;
    case CharKind::kWide: {
      base_ = -1;
      Cell* left = At(column_);
      Cell* right = At(column_ + 1);
      if (left != nullptr && right != nullptr) {
        *left = CharCell(ch, 0x07, CellPart::kWideLeft);
        *right = CharCell(ch, 0x07, CellPart::kWideRight);
        base_ = column_ - hidden_ - 1;
      } else if (left != nullptr) {
        *left = Cell{};
      } else if (right != nullptr) {
        *right = Cell{};
      }
      column_ += 2;
      return;
    }
  }
}

void CellLine::SkipTo(int column) {
  base_ = -1;
  column_ = std::max(column_, std::min(column, hidden_ + width_ + 1));
}

}  // namespace fvx
