// A row of program output: see program_row.h.
//
// Most bytes of program output are plain text between sequences; those
// are laid out straight from the page, a byte at a time, as long as the
// byte after each is in the page and is no backspace (which would strike
// over it). The rest, and everything at a page edge, goes through the
// reader of shown characters.
#include "browser/program_row.h"

#include "browser/program_text.h"
#include "toolkit/cell_line.h"
#include "toolkit/char_width.h"

namespace fvx {

namespace {

// Lay out the plain bytes from the scan position while the row has room:
// printable ASCII, and in code page 437 every byte from 0x80 up as well
// (a glyph each). Pre: Pos <= last_pos, bytes not masked.
void LayOutPlainBytes(Scanner& scan, CellLine& line, Charset charset) {
  const Scanner::PageBytes page = scan.CurrentPage();
  const std::uint8_t* const start = page.bytes + (scan.Pos() - page.base);
  const std::uint8_t* const end = page.bytes + page.count;
  const std::uint8_t top = charset == Charset::kUtf8 ? 0x7E : 0xFF;
  const std::uint8_t* p = start;
  while (p + 1 < end && !line.Full() && *p >= 0x20 && *p <= top && p[1] != kBackspace) {
    line.PutGlyph(*p);
    ++p;
  }
  for (auto n = p - start; n > 0; --n) scan.Advance();
}

}  // namespace

void RenderProgramRow(Scanner& scan, int col_offset, std::span<Cell> cells, bool expand_tabs,
                      Charset charset, Attr row_attr, StyleRoom room) {
  CellLine line(cells, col_offset, row_attr);
  const Scanner::Layout& layout = scan.GetLayout();
  SgrState sgr;
  // The state the line's style was last set from, overstrike included;
  // nothing set is the row's own attribute.
  SgrState styled;
  auto restyle = [&](const SgrState& state) {
    if (state == styled) return;
    const ShownStyle style = StyleOf(state, row_attr, room);
    line.SetStyle(style.attr, style.underline);
    styled = state;
  };
  while (!line.Full()) {
    if (layout.mask == 0xFF && scan.Pos() <= layout.last_pos) {
      restyle(sgr);
      const FilePos before = scan.Pos();
      LayOutPlainBytes(scan, line, charset);
      if (scan.Pos() != before) continue;
    }
    const ShownChar c = ReadShownChar(scan, charset, sgr);
    SgrState state = sgr;
    state.bold = state.bold || c.bold;
    state.underline = state.underline || c.underline;
    restyle(state);
    switch (c.text.kind) {
      case TextChar::Kind::kEnd:
        line.Finish();
        return;
      case TextChar::Kind::kTab:
        if (expand_tabs) {
          line.SkipTo(line.Column() + ShownColumns(c, line.Column() - 1, true));
        } else {
          line.PutGlyph(c.text.byte);
        }
        break;
      case TextChar::Kind::kByte:
        line.PutGlyph(c.text.byte == 26 ? ' ' : c.text.byte);
        break;
      case TextChar::Kind::kChar:
        line.PutChar(c.text.ch);
        break;
    }
  }
  // The marks after the last visible character are drawn on it.
  if (charset == Charset::kUtf8) PutTrailingMarks(scan, line);
  line.Finish();
}

}  // namespace fvx
