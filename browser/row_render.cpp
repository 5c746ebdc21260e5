// Row texts. Text rows read at most col_offset + view_width columns of a
// line, so a line of any length costs a bounded amount here. UTF-8 rows
// are read from the page's bytes directly where they can be, through the
// scanner's byte steps at line ends and page edges, with the same result.
#include "browser/row_render.h"

#include <algorithm>

#include "browser/utf8_text.h"
#include "toolkit/cell_line.h"
#include "toolkit/char_width.h"
#include "toolkit/utf8.h"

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

void SkipTextRow(Scanner& scan, int view_width, bool expand_tabs) {
  const Scanner::Layout& layout = scan.GetLayout();
  int col = 1;
  while (col <= view_width && scan.Pos() <= layout.last_pos) {
    if (layout.mask == 0xFF) {
      // The bytes of the current page up to the next one that may end the
      // line or move to a tab stop take a column each.
      const Scanner::PageBytes page = scan.CurrentPage();
      const std::uint8_t* const start = page.bytes + (scan.Pos() - page.base);
      const FilePos room =
          std::min<FilePos>(view_width - col + 1, page.base + page.count - scan.Pos());
      FilePos n = 0;
      while (n < room && start[n] != LineEnds::kCarriageReturn && start[n] != LineEnds::kLineFeed &&
             start[n] != 9) {
        ++n;
      }
      for (FilePos i = 0; i < n; ++i) scan.Advance();
      col += static_cast<int>(n);
      if (col > view_width || scan.Pos() > layout.last_pos) break;
    }
    const std::uint8_t ch = scan.Fetch();
    if ((ch == LineEnds::kCarriageReturn || ch == LineEnds::kLineFeed) && scan.AtLineEnd()) break;
    col = ch == 9 && expand_tabs ? std::min((col + 7) / 8 * 8 + 1, view_width + 1) : col + 1;
    scan.Advance();
  }
}

namespace {

// Lay out the characters that lie wholly in the current page straight from
// its bytes, until the row is full or a byte that needs the careful path:
// a control byte (a CR or LF may end the line, a tab moves to its stop,
// byte 26 shows as a blank) or a sequence cut by the page's end.
// Pre: Pos <= last_pos, bytes not masked.
void LayOutFromPage(Scanner& scan, CellLine& line) {
  const Scanner::PageBytes page = scan.CurrentPage();
  const std::uint8_t* const start = page.bytes + (scan.Pos() - page.base);
  const std::uint8_t* const stop = line.PutUtf8Run(start, page.bytes + page.count);
  for (auto n = stop - start; n > 0; --n) scan.Advance();
}

}  // namespace

bool AtRowLineEnd(Scanner& scan) {
  if (scan.Pos() > scan.GetLayout().last_pos) return true;
  const std::uint8_t ch = scan.Fetch();
  return (ch == LineEnds::kCarriageReturn || ch == LineEnds::kLineFeed) && scan.AtLineEnd();
}

void RenderUtf8TextRow(Scanner& scan, int col_offset, std::span<Cell> cells, bool expand_tabs,
                       Attr attr, bool wrap) {
  CellLine line(cells, col_offset, attr);
  if (wrap) line.KeepWideWhole();
  const Scanner::Layout& layout = scan.GetLayout();
  while (!line.Full()) {
    if (layout.mask == 0xFF && scan.Pos() <= layout.last_pos) {
      const FilePos before = scan.Pos();
      LayOutFromPage(scan, line);
      if (scan.Pos() != before || line.Full()) continue;
    }
    const TextChar c = ReadUtf8Char(scan);
    switch (c.kind) {
      case TextChar::Kind::kEnd:
        line.Finish();
        return;
      case TextChar::Kind::kTab:
        if (expand_tabs) {
          line.SkipTo(line.Column() + Utf8Columns(c, line.Column() - 1, true));
        } else {
          line.PutGlyph(c.byte);
        }
        break;
      case TextChar::Kind::kByte: line.PutGlyph(c.byte == 26 ? ' ' : c.byte); break;
      case TextChar::Kind::kChar:
        if (line.EndsBefore(c.ch)) {
          for (int n = c.length; n > 0; --n) scan.StepBack();
          line.EndRow();
          break;
        }
        line.PutChar(c.ch);
        break;
    }
  }
  PutTrailingMarks(scan, line);
  line.Finish();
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
  auto offset = static_cast<std::uint64_t>(scan.Pos());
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
