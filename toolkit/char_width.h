// How many screen columns a character takes, as data: one table of ranges
// made from the Unicode character database (tools/char_width_table.py), not
// the C library's locale, so every terminal and every test lays text out
// the same way.
//
// A character not in the table takes one column. Controls take one column
// too; the code that draws them decides how they look.
#pragma once

#include <array>
#include <cstdint>

namespace fvx {

enum class CharKind : std::uint8_t {
  kNarrow,   // one column
  kWide,     // two columns (East Asian wide and fullwidth)
  kMark,     // no column: a combining mark, drawn with the character before it
  kHidden,   // no column and nothing drawn (format characters)
};

namespace char_width_detail {
// The kinds of the Basic Multilingual Plane, where nearly all text is, one
// byte per code point, made from the ranges when the program is compiled.
extern const std::array<CharKind, 0x10000> kBmpKinds;
// The planes above it: a binary search of the ranges.
CharKind KindAboveBmp(char32_t ch);
}  // namespace char_width_detail

// Inline: the row renderer asks for every character it draws.
inline CharKind KindOf(char32_t ch) {
  return ch <= 0xFFFF ? char_width_detail::kBmpKinds[ch] : char_width_detail::KindAboveBmp(ch);
}

// The columns of a character of that kind: 1, 2 or 0.
constexpr int ColumnsOf(CharKind kind) {
  return kind == CharKind::kNarrow ? 1 : kind == CharKind::kWide ? 2 : 0;
}
inline int CharColumns(char32_t ch) { return ColumnsOf(KindOf(ch)); }

}  // namespace fvx
