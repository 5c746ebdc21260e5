// Laying out a row: see cell_line.h.
#include "toolkit/cell_line.h"

#include <algorithm>

namespace fvx {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

CellLine::CellLine(std::vector<Cell>& cells, int hidden, int width, Attr attr)
    : hidden_(hidden), width_(width), attr_(attr), cells_(cells) {
  if (cells_.size() < static_cast<std::size_t>(width)) cells_.resize(static_cast<std::size_t>(width));
}

void CellLine::PutWide(char32_t ch) {
  base_ = -1;
  Cell* left = At(column_);
  Cell* right = At(column_ + 1);
  if (left != nullptr && right != nullptr) {
    SetChar(*left, ch, CellPart::kWideLeft);
    SetChar(*right, ch, CellPart::kWideRight);
    base_ = column_ - hidden_ - 1;
  } else if (left != nullptr) {
    Set(*left, ' ', 0, CellPart::kWhole);
  } else if (right != nullptr) {
    Set(*right, ' ', 0, CellPart::kWhole);
  }
  column_ += 2;
}

void CellLine::PutOther(char32_t ch, CharKind kind) {
  switch (kind) {
    case CharKind::kHidden:
    case CharKind::kWide:   // PutWide's
      return;
    case CharKind::kMark:
      if (base_ >= 0) cells_[static_cast<std::size_t>(base_)].AddMark(ch);
      return;
    case CharKind::kNarrow:   // a C1 control
      base_ = -1;
      if (Cell* cell = At(column_)) {
        SetChar(*cell, kReplacement, CellPart::kWhole);
        base_ = column_ - hidden_ - 1;
      }
      ++column_;
      return;
  }
}

void CellLine::SkipTo(int column) {
  base_ = -1;
  column_ = std::max(column_, std::min(column, hidden_ + width_ + 1));
}

}  // namespace fvx
