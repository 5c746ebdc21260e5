// The code page 437 glyph table and its fallback for terminals without
// UTF-8. Both are constant tables indexed by the byte, one row of 16 per
// line, so a wrong entry is found by its position.
#include "toolkit/glyphs.h"

#include <array>

namespace fvx {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kCp437 = {
  // 0x00-0x0F: blank, faces, card suits, bullet, inverse bullet, circles, male, female, notes, sun
  U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
  U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
  // 0x10-0x1F: triangles, arrows, double exclamation, pilcrow, section, bar, right angle
  U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
  U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
  // 0x20-0x7E: ASCII as itself (filled in below); 0x7F: house
  U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
  U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
  U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
  U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
  U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
  U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
  // 0x80-0x8F: accented Latin letters
  U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
  U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
  // 0x90-0x9F: accented letters, ligatures, currency signs, florin
  U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
  U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
  // 0xA0-0xAF: accented letters, ordinals, inverted question mark, negations, fractions, guillemets
  U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
  U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
  // 0xB0-0xBF: shades, then box drawing (single and double lines)
  U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
  U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
  // 0xC0-0xCF: box drawing
  U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
  U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
  // 0xD0-0xDF: box drawing, then full and half blocks
  U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
  U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
  // 0xE0-0xEF: Greek letters and mathematical signs
  U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
  U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
  // 0xF0-0xFF: identical to, plus-minus, comparisons, integral halves, division, approx,
  // degree, bullets, root, superscripts, square, no-break space
  U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
  U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// ASCII look-alikes, one row of 16 bytes per line; 0x20-0x7E are themselves.
constexpr std::string_view kAsciiLookAlike =
    " oo*****#o#mfdd*"       // 0x00-0x0F: blank, faces, suits, bullets, circles, signs, notes, sun
    "><|!PS_|^v><L-^v"       // 0x10-0x1F: triangles, arrows, marks
    " !\"#$%&'()*+,-./"      // 0x20-0x2F
    "0123456789:;<=>?"       // 0x30-0x3F
    "@ABCDEFGHIJKLMNO"       // 0x40-0x4F
    "PQRSTUVWXYZ[\\]^_"      // 0x50-0x5F
    "`abcdefghijklmno"       // 0x60-0x6F
    "pqrstuvwxyz{|}~^"       // 0x70-0x7F: 0x7F house
    "CueaaaaceeeiiiAA"       // 0x80-0x8F: accented letters
    "EaAooouuyOUcLYPf"       // 0x90-0x9F: accented letters, currency, florin
    "aiounNao?--%%!<>"       // 0xA0-0xAF: accented letters, ordinals, fractions, guillemets
    "###|++++++|+++++"       // 0xB0-0xBF: shades, box drawing
    "++++-++++++++=++"       // 0xC0-0xCF: box drawing
    "+++++++++++#####"       // 0xD0-0xDF: box drawing, blocks
    "aBGpSsutFTOd8fen"       // 0xE0-0xEF: Greek letters, infinity, intersection
    "=+><()/~o..vn2# ";      // 0xF0-0xFF: signs, square, no-break space
static_assert(kAsciiLookAlike.size() == 256);

// The line-drawing letter of each frame and block byte from 0xB0 to 0xDF;
// double lines fall back to the single ones (the ACS set has no others).
constexpr std::string_view kAcsFrames =
    "aaaxuuukkuxkjjjk"       // 0xB0-0xBF: shades; vertical line, right tees, corners
    "mvwtqnttmlvwtqnv"       // 0xC0-0xCF: corners, tees, lines, crosses
    "vwwmmllnnjl00000";      // 0xD0-0xDF: tees, corners, crosses, blocks
static_assert(kAcsFrames.size() == 48);
// clang-format on

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return kCp437[byte]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  for (int byte = 1; byte < 256; ++byte) {
    if (kCp437[static_cast<std::size_t>(byte)] == ch) {
      return static_cast<std::uint8_t>(byte);
    }
  }
  return std::nullopt;
}

std::u8string Cp437ToUtf8(std::string_view bytes) {
  std::u8string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  }
  return out;
}

NarrowGlyph NarrowGlyphFor(std::uint8_t byte) {
  NarrowGlyph glyph;
  glyph.ascii = kAsciiLookAlike[byte];
  if (byte >= 0xB0 && byte <= 0xDF) glyph.acs = kAcsFrames[byte - 0xB0];
  if (byte == 0xFE) glyph.acs = '0';   // the small square is a block too
  return glyph;
}

}  // namespace fvx
