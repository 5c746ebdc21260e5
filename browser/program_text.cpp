// Program output read as it shows: see program_text.h.
#include "browser/program_text.h"

#include <string>

#include "toolkit/char_width.h"

namespace fvx {

namespace {

constexpr std::uint8_t kBell = 0x07;

// The next character of the line in the file's character set.
TextChar ReadTextChar(Scanner& scan, Charset charset) {
  if (charset == Charset::kUtf8) return ReadUtf8Char(scan);
  if (scan.Pos() > scan.GetLayout().last_pos) return {};
  const std::uint8_t byte = scan.Fetch();
  if ((byte == LineEnds::kCarriageReturn || byte == LineEnds::kLineFeed) && scan.AtLineEnd()) {
    return {};
  }
  scan.Advance();
  if (byte == 9) return {TextChar::Kind::kTab, byte, 0, 1};
  return {TextChar::Kind::kByte, byte, 0, 1};
}

// The byte at the scan position, or nothing past the file's end.
bool Peek(Scanner& scan, std::uint8_t& byte) {
  if (scan.Pos() > scan.GetLayout().last_pos) return false;
  byte = scan.Fetch();
  return true;
}

// A control string (OSC, DCS, SOS, PM, APC) after its introducer: up to
// and with BEL or ESC \, and not past a line end or another ESC (which
// begins the next sequence).
void SkipString(Scanner& scan) {
  std::uint8_t byte = 0;
  for (int n = 0; n < kMaxString && Peek(scan, byte); ++n) {
    if (byte == kBell) {
      scan.Advance();
      return;
    }
    if (byte == kEscape) {
      scan.Advance();
      if (Peek(scan, byte) && byte == '\\') {
        scan.Advance();
      } else {
        scan.StepBack();
      }
      return;
    }
    if ((byte == LineEnds::kCarriageReturn || byte == LineEnds::kLineFeed) && scan.AtLineEnd()) {
      return;
    }
    scan.Advance();
  }
}

// A control sequence after ESC [: parameter bytes, intermediate bytes and
// the final byte. Only SGR (final m, no intermediates, no private marker)
// changes anything.
void ReadControl(Scanner& scan, SgrState& sgr) {
  std::string parameters;
  bool intermediates = false;
  bool plain = true;  // digits, ';' and ':' only: not a private sequence
  std::uint8_t byte = 0;
  for (int n = 0; n < kMaxControl && Peek(scan, byte); ++n) {
    if (byte >= 0x30 && byte <= 0x3F && !intermediates) {
      if (byte > ';') plain = false;  // < = > ?: a private sequence
      parameters += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte <= 0x2F) {
      intermediates = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
      scan.Advance();
      if (byte == 'm' && plain && !intermediates) ApplySgr(sgr, parameters);
      return;
    } else {
      return;  // not part of a sequence: the sequence is abandoned
    }
    scan.Advance();
  }
}

// The sequence after an ESC just read.
void ReadSequence(Scanner& scan, SgrState& sgr) {
  std::uint8_t byte = 0;
  if (!Peek(scan, byte)) return;
  switch (byte) {
    case '[':
      scan.Advance();
      ReadControl(scan, sgr);
      return;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      scan.Advance();
      SkipString(scan);
      return;
    default:
      break;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    // Intermediates and a final byte: a character set designation, say.
    for (int n = 0; n < kMaxControl && Peek(scan, byte) && byte >= 0x20 && byte <= 0x2F; ++n) {
      scan.Advance();
    }
    if (Peek(scan, byte) && byte >= 0x30 && byte <= 0x7E) scan.Advance();
  } else if (byte >= 0x30 && byte <= 0x7E) {
    scan.Advance();  // ESC and one byte
  }
  // Anything else: the ESC alone is dropped.
}

bool IsPlain(const TextChar& c) {
  return c.kind == TextChar::Kind::kChar ||
         (c.kind == TextChar::Kind::kByte && c.byte != kEscape && c.byte != kBackspace);
}

bool Same(const TextChar& a, const TextChar& b) {
  return a.kind == b.kind && a.byte == b.byte && a.ch == b.ch;
}

bool IsUnderscore(const TextChar& c) { return c.kind == TextChar::Kind::kByte && c.byte == '_'; }

// The backspaces and characters after `shown` that strike over it.
void ReadOverstrike(Scanner& scan, Charset charset, ShownChar& shown) {
  std::uint8_t byte = 0;
  while (Peek(scan, byte) && byte == kBackspace) {
    scan.Advance();
    const bool wide = shown.text.kind == TextChar::Kind::kChar && CharColumns(shown.text.ch) == 2;
    if (wide && Peek(scan, byte) && byte == kBackspace) scan.Advance();
    const FilePos after = scan.Pos();
    const TextChar over = ReadTextChar(scan, charset);
    if (!IsPlain(over)) {
      // The backspace strikes over nothing: dropped; what follows it is
      // read as it comes.
      while (scan.Pos() > after) scan.StepBack();
      return;
    }
    if (Same(over, shown.text)) {
      shown.bold = true;
    } else if (IsUnderscore(shown.text)) {
      shown.text = over;
      shown.underline = true;
    } else if (IsUnderscore(over)) {
      shown.underline = true;
    } else {
      shown.text = over;
    }
  }
}

}  // namespace

ShownChar ReadShownChar(Scanner& scan, Charset charset, SgrState& sgr) {
  for (;;) {
    const FilePos start = scan.Pos();
    ShownChar shown{ReadTextChar(scan, charset)};
    shown.start = start;
    switch (shown.text.kind) {
      case TextChar::Kind::kEnd:
      case TextChar::Kind::kTab:
        return shown;
      case TextChar::Kind::kByte:
        if (shown.text.byte == kEscape) {
          ReadSequence(scan, sgr);
          continue;
        }
        if (shown.text.byte == kBackspace) continue;  // nothing before it to strike
        break;
      case TextChar::Kind::kChar:
        break;
    }
    ReadOverstrike(scan, charset, shown);
    return shown;
  }
}

int ShownColumns(const ShownChar& c, int column, bool expand_tabs) {
  return Utf8Columns(c.text, column, expand_tabs);
}

int ProgramLineWidth(Scanner& scan, Charset charset, bool expand_tabs, int limit) {
  SgrState sgr;
  int width = 0;
  while (width <= limit) {
    const ShownChar c = ReadShownChar(scan, charset, sgr);
    if (c.text.kind == TextChar::Kind::kEnd) return width;
    width += ShownColumns(c, width, expand_tabs);
  }
  return width;
}

int ProgramColumnsTo(Scanner& scan, FilePos to, Charset charset, bool expand_tabs, int cap) {
  SgrState sgr;
  int columns = 0;
  while (scan.Pos() < to && columns < cap) {
    const ShownChar c = ReadShownChar(scan, charset, sgr);
    if (c.text.kind == TextChar::Kind::kEnd || c.start >= to) break;
    columns += ShownColumns(c, columns, expand_tabs);
  }
  return columns < cap ? columns : cap;
}

}  // namespace fvx
