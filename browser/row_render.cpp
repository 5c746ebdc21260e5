// Row texts. Text rows read at most col_offset + view_width columns of a
// line, so a line of any length costs a bounded amount here.
#include "browser/row_render.h"

namespace fvx {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

std::string RenderTextRow(Scanner& scan, int col_offset, int view_width,
                          bool expand_tabs) {
  std::string row(static_cast<std::size_t>(view_width), ' ');
  const FilePos last = scan.GetLayout().last_pos;
  const int limit = col_offset + view_width;
  int col = 1;
  while (col <= limit && scan.Pos() <= last) {
    const std::uint8_t ch = scan.Fetch();
    if ((ch == LineEnds::kCarriageReturn || ch == LineEnds::kLineFeed) && scan.AtLineEnd()) break;
    if (ch == 9 && expand_tabs) {
      // The row is blank already; the tab only moves the column, to the
      // next stop or just past the last visible column.
      const int stop = (col + 7) / 8 * 8 + 1;
      col = stop < limit + 1 ? stop : limit + 1;
      scan.Advance();
      continue;
    }
    if (col > col_offset) {
      row[static_cast<std::size_t>(col - col_offset - 1)] =
          static_cast<char>(ch == 26 ? ' ' : ch);
    }
    ++col;
    scan.Advance();
  }
  return row;
}

std::string RenderHexRow(Scanner& scan, int col_offset, int view_width) {
  const Scanner::Layout& layout = scan.GetLayout();
  if (scan.Pos() > layout.last_pos) {
    return std::string(static_cast<std::size_t>(view_width), ' ');
  }
  const bool narrow = layout.row_size == 8;
  const auto length = static_cast<std::size_t>(layout.HexRowWidth());
  std::string row(length, ' ');
  const int digits = layout.HexOffsetDigits();
  auto offset = static_cast<std::uint32_t>(scan.Pos());
  for (int i = digits - 1; i >= 0; --i) {
    row[static_cast<std::size_t>(i)] = kHexDigits[offset & 0xF];
    offset >>= 4;
  }
  // Offset digits past the usual six move the rest of the row right.
  const std::size_t extra = narrow ? 0 : static_cast<std::size_t>(digits - 6);
  const std::size_t pairs = (narrow ? 7 : 9) + extra;    // column of the first pair, from 0
  const std::size_t chars = (narrow ? 32 : 59) + extra;  // column of the first character
  for (int k = 0; k < layout.row_size && scan.Pos() <= layout.last_pos; ++k) {
    const std::uint8_t raw = scan.RawByte();
    const auto index = static_cast<std::size_t>(k);
    row[pairs + 3 * index] = kHexDigits[raw >> 4];
    row[pairs + 3 * index + 1] = kHexDigits[raw & 0xF];
    std::uint8_t shown = raw;
    if (layout.mask != 0xFF) {
      shown = scan.Ch();
      if (shown < 32 || shown > 126) shown = '.';
    }
    row[chars + index] = static_cast<char>(shown);
    scan.Advance();
  }
  if (col_offset >= view_width || static_cast<std::size_t>(col_offset) >= length) {
    return std::string(static_cast<std::size_t>(view_width), ' ');
  }
  row.erase(0, static_cast<std::size_t>(col_offset));
  row.resize(static_cast<std::size_t>(view_width), ' ');
  return row;
}

}  // namespace fvx
