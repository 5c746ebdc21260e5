// The US keyboard as a table: each key's scan code with the two characters
// it types, unshifted and shifted, in the order of the keyboard's rows.
#include "toolkit/scan_codes.h"

#include <array>
#include <cctype>

namespace fvx {

namespace {

struct KeyCap {
  std::uint8_t scan;
  char plain;
  char shifted;
};

// clang-format off
constexpr std::array<KeyCap, 48> kUsKeys = {{
  // Number row
  {0x29, '`', '~'}, {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'},
  {0x05, '4', '$'}, {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'},
  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'},
  {0x0D, '=', '+'},
  // Top letter row
  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
  {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
  {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
  {0x2B, '\\', '|'},
  // Home row
  {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
  {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
  // Bottom row
  {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'},
  {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
  {0x34, '.', '>'}, {0x35, '/', '?'},
  // Space bar
  {0x39, ' ', ' '},
}};

// Alt with the number row: the PC's own codes, Alt-1 0x78 .. Alt-= 0x83.
constexpr std::string_view kAltNumberRow = "1234567890-=";
// clang-format on

}  // namespace

std::optional<std::uint8_t> ScanCodeOf(char ch) {
  for (const KeyCap& key : kUsKeys) {
    if (key.plain == ch || key.shifted == ch) return key.scan;
  }
  return std::nullopt;
}

KeyCode KeyForChar(std::uint8_t ch) {
  auto word = [ch](int scan) { return static_cast<KeyCode>(scan << 8 | ch); };
  switch (ch) {
    case 0: return 0x0300;          // Ctrl-2 (Ctrl-@)
    case 8: return keys::kBackspace;
    case 9: return keys::kTab;
    case 10: return keys::kCtrlEnter;
    case 13: return keys::kEnter;
    case 27: return keys::kEsc;
    case 28: return word(0x2B);     // Ctrl-backslash
    case 29: return word(0x1B);     // Ctrl-]
    case 30: return word(0x07);     // Ctrl-6 (Ctrl-^)
    case 31: return word(0x0C);     // Ctrl-minus (Ctrl-_)
    default: break;
  }
  if (ch >= 1 && ch <= 26) return CtrlKey(static_cast<char>('a' + ch - 1));
  if (std::optional<std::uint8_t> scan = ScanCodeOf(static_cast<char>(ch))) {
    return word(*scan);
  }
  return ch;   // 127-255: character with scan code 0
}

KeyCode CtrlKey(char letter) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return 0;
  std::uint8_t scan = ScanCodeOf(lower).value_or(0);
  return static_cast<KeyCode>(scan << 8 | (lower - 'a' + 1));
}

KeyCode AltKey(char ch) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower >= 'a' && lower <= 'z') {
    return static_cast<KeyCode>(ScanCodeOf(lower).value_or(0) << 8);
  }
  std::size_t at = kAltNumberRow.find(ch);
  if (at == std::string_view::npos) return 0;
  return static_cast<KeyCode>((0x78 + static_cast<int>(at)) << 8);
}

}  // namespace fvx
