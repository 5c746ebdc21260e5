// The code page 437 glyph table and its fallback without UTF-8.
#include "toolkit/glyphs.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"

#include <set>
#include <string>
#include <string_view>

namespace fvx {
namespace {

// Checks the conversions between code page 437 bytes and Unicode: samples against known glyphs, a
// round trip over the whole table, and a string turned into UTF-8. The last test covers the narrow
// form, where a byte becomes a line-drawing letter, an ASCII character or both. Samples pin down
// particular glyphs, while the loops over the byte range catch slips in entries no sample names.
TEST(Glyphs, BytesShowTheirPcGlyph) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'☺'}, {0x04, U'♦'}, {0x07, U'•'}, {0x0D, U'♪'},
      {0x10, U'►'},      {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'},
      {0x1F, U'▼'},      {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'},      {0x82, U'é'}, {0x9B, U'¢'}, {0xA8, U'¿'}, {0xB0, U'░'},
      {0xB2, U'▓'},      {0xB3, U'│'}, {0xBA, U'║'}, {0xBF, U'┐'}, {0xC0, U'└'},
      {0xC4, U'─'},      {0xC5, U'┼'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xD9, U'┘'},
      {0xDA, U'┌'},      {0xDB, U'█'}, {0xDF, U'▀'}, {0xE0, U'α'}, {0xE1, U'ß'},
      {0xE3, U'π'},      {0xF0, U'≡'}, {0xF8, U'°'}, {0xFB, U'√'}, {0xFE, U'■'},
      {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    // The byte is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

// A duplicate in the table would make two bytes look alike (and typing the
// glyph give the wrong byte).
TEST(Glyphs, EveryByteHasItsOwnGlyphAndTypesBackAsItself) {
  std::set<char32_t> seen;
  // Starts at 1 because 0x00 and 0x20 both show as a space: byte 0 would break the uniqueness
  // check, and a space can type back as only one of them.
  for (int byte = 1; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(b)).second) << "byte " << byte;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(b)), b) << "byte " << byte;
  }
  // A character outside the code page gives no value rather than a substitute byte.
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

TEST(Glyphs, RowsDecodeToUtf8) {
  // The space after \xBF also ends the hex escape; without it the A would be read as another hex
  // digit.
  EXPECT_EQ(test::Utf8(Cp437ToUtf8("\xDA\xC4\xBF A\x10")), "┌─┐ A►");
}

TEST(Glyphs, WithoutUtf8FramesUseLineDrawingAndTheRestAscii) {
  // acs is the letter that selects a line-drawing glyph, 0 where there is none; ascii is the plain
  // substitute. Double lines share the letters of single ones but may differ in ASCII: 0xC4 and
  // 0xCD are both 'q', yet '-' and '='.
  struct Case {
    std::uint8_t byte;
    char acs;
    char ascii;
  };
  const Case cases[] = {
      {0xDA, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'}, {0xD9, 'j', '+'},  // corners
      {0xC4, 'q', '-'}, {0xB3, 'x', '|'},                                      // lines
      {0xC9, 'l', '+'}, {0xCD, 'q', '='}, {0xBA, 'x', '|'},                    // double lines
      {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC2, 'w', '+'}, {0xC1, 'v', '+'},  // tees
      {0xC5, 'n', '+'},                                                        // cross
      {0xB0, 'a', '#'}, {0xDB, '0', '#'}, {0xFE, '0', '#'},                    // shades, blocks
      {0x41, 0, 'A'},   {0x82, 0, 'e'},   {0x18, 0, '^'}, {0x10, 0, '>'},      // look-alikes
      {0x01, 0, 'o'},   {0xE1, 0, 'B'},   {0x00, 0, ' '},
  };
  for (const Case& c : cases) {
    NarrowGlyph glyph = NarrowGlyphFor(c.byte);
    EXPECT_EQ(glyph.acs, c.acs) << "byte " << int{c.byte};
    EXPECT_EQ(glyph.ascii, c.ascii) << "byte " << int{c.byte};
  }
  // Every byte, frame or not, needs a printable ASCII substitute, so that no control character can
  // reach the terminal through it.
  for (int byte = 0; byte < 256; ++byte) {
    char ascii = NarrowGlyphFor(static_cast<std::uint8_t>(byte)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
  }
}

}  // namespace
}  // namespace fvx
