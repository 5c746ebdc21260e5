// How many screen columns a character takes, as data: one table of ranges
// made from the Unicode character database (tools/char_width_table.py), not
// the C library's locale, so every terminal and every test lays text out
// the same way.
//
// A character not in the table takes one column. Controls take one column
// too; the code that draws them decides how they look.
#pragma once

#include <cstdint>

namespace fvx {

enum class CharKind : std::uint8_t {
  kNarrow,   // one column
  kWide,     // two columns (East Asian wide and fullwidth)
  kMark,     // no column: a combining mark, drawn with the character before it
  kHidden,   // no column and nothing drawn (format characters)
};

CharKind KindOf(char32_t ch);

// The columns of a character of that kind: 1, 2 or 0.
constexpr int ColumnsOf(CharKind kind) {
  return kind == CharKind::kNarrow ? 1 : kind == CharKind::kWide ? 2 : 0;
}
inline int CharColumns(char32_t ch) { return ColumnsOf(KindOf(ch)); }

}  // namespace fvx
