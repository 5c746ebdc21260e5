// UTF-8 characters from the scanner: see utf8_text.h.
#include "browser/utf8_text.h"

#include "toolkit/cell_line.h"
#include "toolkit/char_width.h"
#include "toolkit/utf8.h"

namespace fvx {

// A kEnd result consumes nothing, so a caller that loops must test for it or it would never
// finish.
TextChar ReadUtf8Char(Scanner& scan) {
  const FilePos last = scan.GetLayout().last_pos;
  const FilePos start = scan.Pos();
  if (start > last) return {};
  const std::uint8_t lead = scan.Fetch();
  // A CR or LF that does not end a line under the file's convention falls through and is consumed
  // as a character.
  if ((lead == LineEnds::kCarriageReturn || lead == LineEnds::kLineFeed) && scan.AtLineEnd()) {
    return {};
  }
  scan.Advance();
  if (lead == 9) return {TextChar::Kind::kTab, lead, 0, 1};
  const int need = Utf8Length(lead);
  if (need < 2) return {TextChar::Kind::kByte, lead, 0, 1};
  std::uint8_t bytes[4] = {lead};
  std::size_t have = 1;
  // Stopping at `last` hands DecodeUtf8 fewer bytes than `need` when the file's end cuts the
  // sequence.
  while (have < static_cast<std::size_t>(need) && scan.Pos() <= last) {
    bytes[have++] = scan.Fetch();
    scan.Advance();
  }
  const Utf8Char decoded = DecodeUtf8(bytes, have);
  if (decoded.length == 0) {
    // Only the lead byte is taken; the bytes after it are judged afresh.
    while (scan.Pos() > start + 1) scan.StepBack();
    return {TextChar::Kind::kByte, lead, 0, 1};
  }
  return {TextChar::Kind::kChar, 0, decoded.ch, decoded.length};
}

int Utf8Columns(const TextChar& c, int column, bool expand_tabs) {
  switch (c.kind) {
    case TextChar::Kind::kEnd: return 0;
    // Stops are every 8 columns: at column 10 a tab takes 6, at column 8 a full 8.
    case TextChar::Kind::kTab: return expand_tabs ? (column / 8 + 1) * 8 - column : 1;
    case TextChar::Kind::kByte: return 1;
    case TextChar::Kind::kChar: return CharColumns(c.ch);
  }
  return 0;
}

int Utf8LineWidth(Scanner& scan, bool expand_tabs, int limit) {
  int width = 0;
  // At exactly `limit` the walk reads on, since the line may end there or go on with marks that
  // take no column.
  while (width <= limit) {
    const TextChar c = ReadUtf8Char(scan);
    if (c.kind == TextChar::Kind::kEnd) return width;
    width += Utf8Columns(c, width, expand_tabs);
  }
  return width;
}

int Utf8ColumnsTo(Scanner& scan, FilePos to, bool expand_tabs, int cap) {
  int columns = 0;
  while (scan.Pos() < to && columns < cap) {
    const TextChar c = ReadUtf8Char(scan);
    if (c.kind == TextChar::Kind::kEnd) break;
    columns += Utf8Columns(c, columns, expand_tabs);
  }
  // The last character can overshoot: with `cap` 79, a tab at column 78 brings the count to 80.
  return columns < cap ? columns : cap;
}

void PutTrailingMarks(Scanner& scan, CellLine& line) {
  for (;;) {
    const FilePos before = scan.Pos();
    const TextChar c = ReadUtf8Char(scan);
    // The read has already moved the scan, so whatever is not a mark is given back for the next
    // reader.
    if (c.kind != TextChar::Kind::kChar || KindOf(c.ch) != CharKind::kMark) {
      while (scan.Pos() > before) scan.StepBack();
      return;
    }
    line.PutChar(c.ch);
  }
}

}  // namespace fvx
