// Laying out a row: see cell_line.h.
#include "toolkit/cell_line.h"

#include <algorithm>

#include "toolkit/utf8.h"

namespace fvx {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

CellLine::CellLine(std::span<Cell> cells, int hidden, Attr attr)
    : hidden_(hidden),
      width_(static_cast<int>(cells.size())),
      attr_(attr),
      row_attr_(attr),
      cells_(cells) {}

void CellLine::Finish() {
  while (filled_ < width_) Blank(cells_[static_cast<std::size_t>(filled_++)]);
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

const std::uint8_t* CellLine::PutUtf8Run(const std::uint8_t* p, const std::uint8_t* end) {
  // The state in locals, so that the compiler keeps it in registers across
  // the stores into the cells (byte stores may alias any member). Cells are
  // written whole from a blank of the row's attribute or of the text's style.
  int column = column_;
  int filled = filled_;
  int base = base_;
  const int hidden = hidden_;
  const int last = hidden_ + width_;
  Cell* const cells = cells_.data();
  Cell blank;
  blank.attr = row_attr_;
  Cell shown;
  shown.attr = attr_;
  shown.underline = underline_;
  // The cell of a shown column, the ones before it laid out; or nullptr.
  auto at = [&](int col) -> Cell* {
    if (col <= hidden || col > last) return nullptr;
    const int index = col - hidden - 1;
    while (filled < index) cells[filled++] = blank;
    if (filled <= index) filled = index + 1;
    return &cells[index];
  };
  auto put = [&](std::uint8_t byte, char32_t uni) {
    base = -1;
    if (Cell* cell = at(column)) {
      *cell = shown;
      cell->ch = byte;
      cell->uni = uni;
      base = column - hidden - 1;
    }
    ++column;
  };
  while (p < end && column <= last) {
    const std::uint8_t byte = *p;
    if (byte < 0x80) {
      if (byte < 0x20) break;
      put(byte, 0);
      ++p;
      continue;
    }
    // The two- and three-byte forms of the common scripts decoded in
    // place; the rest, and whatever is not valid, by the decoder.
    const auto left = static_cast<std::size_t>(end - p);
    Utf8Char decoded;
    if (byte >= 0xC2 && byte <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
      decoded = {static_cast<char32_t>(((byte & 0x1Fu) << 6) | (p[1] & 0x3Fu)), 2};
    } else if (byte >= 0xE1 && byte <= 0xEC && left >= 3 && (p[1] & 0xC0) == 0x80 &&
               (p[2] & 0xC0) == 0x80) {
      decoded = {static_cast<char32_t>(((byte & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) |
                                       (p[2] & 0x3Fu)),
                 3};
    } else {
      decoded = DecodeUtf8(p, left);
    }
    if (decoded.length == 0) {
      if (Utf8Prefix(p, left)) break;
      put(byte, 0);
      ++p;
      continue;
    }
    const char32_t ch = decoded.ch;
    const CharKind kind = KindOf(ch);
    if (kind == CharKind::kNarrow && ch >= 0xA0) {
      put(' ', ch);
    } else if (kind == CharKind::kWide) {
      if (wide_whole_ && column == last && column > hidden + 1) {
        column = last + 1;   // left for the next row, unconsumed
        break;
      }
      base = -1;
      Cell* first = at(column);
      Cell* second = at(column + 1);
      if (first != nullptr && second != nullptr) {
        *first = shown;
        first->uni = ch;
        first->part = CellPart::kWideLeft;
        *second = *first;
        second->part = CellPart::kWideRight;
        base = column - hidden - 1;
      } else if (first != nullptr) {
        *first = shown;
      } else if (second != nullptr) {
        *second = shown;
      }
      column += 2;
    } else {
      column_ = column;
      filled_ = filled;
      base_ = base;
      PutOther(ch, kind);
      column = column_;
      filled = filled_;
      base = base_;
    }
    p += decoded.length;
  }
  column_ = column;
  filled_ = filled;
  base_ = base;
  return p;
}

void CellLine::SkipTo(int column) {
  base_ = -1;
  column_ = std::max(column_, std::min(column, hidden_ + width_ + 1));
}

}  // namespace fvx
