// The IBM PC glyphs of code page 437 and how they reach a terminal.
//
// Every byte 0-255 has a glyph on the PC, the control bytes and 127
// included, so the table maps all 256. Under a UTF-8 locale the glyphs go out
// as Unicode; under any other locale the frame and block characters use the
// terminal's line-drawing set (ACS) and the rest ASCII look-alikes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/utf8.h"

namespace fvx {

// The Unicode glyph of a code page 437 byte (byte 0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is `ch`, if any (ASCII maps to itself).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Code page 437 bytes as UTF-8 text of their glyphs.
std::u8string Cp437ToUtf8(std::string_view bytes);

// The glyph on a terminal without UTF-8: `acs` is the letter of the
// terminal's line-drawing character (VT100 "acsc" letters: 'q' horizontal
// line, 'x' vertical line, 'l' top-left corner, 'a' checker board, '0' solid
// block, ...), 0 when the byte has none; `ascii` is the look-alike to use
// otherwise (and when the terminal has no line drawing).
struct NarrowGlyph {
  char acs = 0;
  char ascii = ' ';
};
NarrowGlyph NarrowGlyphFor(std::uint8_t byte);

}  // namespace fvx
