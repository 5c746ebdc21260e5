#include "browser/hit_cells.h"

#include <algorithm>

#include "browser/utf8_text.h"

namespace fvx {

namespace {

// Columns [first, end) from 0 of the line, scrolled and cut to the row.
std::vector<CellSpan> Visible(std::int64_t first, std::int64_t end, const HitRow& hit) {
  const std::int64_t from = std::max<std::int64_t>(first - hit.col_offset, 0);
  const std::int64_t to = std::min<std::int64_t>(end - hit.col_offset, hit.view_width);
  if (from >= to) return {};
  return {{static_cast<int>(from), static_cast<int>(to)}};
}

// Code page 437 text: the columns before each position, as RenderTextRow
// lays the line out, walked no further than the row shows.
std::vector<CellSpan> TextCells(Scanner& scan, const HitRow& hit) {
  const FilePos last = scan.GetLayout().last_pos;
  const int limit = hit.col_offset + hit.view_width;
  int col = 0;  // columns before Pos
  int first = -1;
  while (scan.Pos() < hit.end && scan.Pos() <= last && col < limit) {
    if (scan.Pos() == hit.begin) first = col;
    const std::uint8_t ch = scan.Fetch();
    if ((ch == LineEnds::kCarriageReturn || ch == LineEnds::kLineFeed) && scan.AtLineEnd()) break;
    col = ch == 9 && hit.expand_tabs ? std::min((col + 8) / 8 * 8, limit) : col + 1;
    scan.Advance();
  }
  if (first < 0) return {};
  return Visible(first, col, hit);
}

std::vector<CellSpan> Utf8Cells(Scanner& scan, const HitRow& hit) {
  const FilePos start = scan.Pos();
  const int cap = hit.col_offset + hit.view_width + 1;
  const int first = Utf8ColumnsTo(scan, hit.begin, hit.expand_tabs, cap);
  scan.Reset(start);
  const int end = Utf8ColumnsTo(scan, hit.end, hit.expand_tabs, cap);
  return Visible(first, end, hit);
}

// Hex rows as RenderHexRow lays them out: the pairs from the hit's first
// byte on the row to its last (with the blanks between them) and the
// characters of the same bytes.
std::vector<CellSpan> HexCells(Scanner& scan, const HitRow& hit) {
  const Scanner::Layout& layout = scan.GetLayout();
  const FilePos row = scan.Pos();
  const FilePos row_end = std::min<FilePos>(row + layout.row_size, layout.last_pos + 1);
  const FilePos from = std::max(hit.begin, row);
  const FilePos to = std::min(hit.end, row_end);
  const int length = layout.HexRowWidth();
  if (from >= to || hit.col_offset >= hit.view_width || hit.col_offset >= length) return {};
  const bool narrow = layout.row_size == 8;
  const int extra = narrow ? 0 : layout.HexOffsetDigits() - 6;
  const int pairs = (narrow ? 7 : 9) + extra;
  const int chars = (narrow ? 32 : 59) + extra;
  const auto k = static_cast<int>(from - row);
  const auto n = static_cast<int>(to - from);
  std::vector<CellSpan> spans = Visible(pairs + 3 * k, pairs + 3 * (k + n) - 1, hit);
  for (const CellSpan span : Visible(chars + k, chars + k + n, hit)) spans.push_back(span);
  return spans;
}

}  // namespace

std::vector<CellSpan> HitCells(Scanner& scan, const HitRow& hit) {
  if (hit.end <= hit.begin) return {};
  if (scan.GetLayout().hex) return HexCells(scan, hit);
  return hit.utf8 ? Utf8Cells(scan, hit) : TextCells(scan, hit);
}

Attr HitAttr(Attr attr, bool monochrome) {
  if (monochrome) return attr == 0x70 ? Attr{0x07} : Attr{0x70};
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  return static_cast<Attr>((attr & 0x80) | ((foreground & 0x07) << 4) | background);
}

}  // namespace fvx
