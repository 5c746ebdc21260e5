// DOS attributes as terminal styles: see term_style.h.
#include "toolkit/term_style.h"

#include <array>

namespace fvx {

namespace {
// DOS colour -> ANSI colour, for the eight base colours.
constexpr std::array<int, 8> kDosToAnsi = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (ANSI yellow)
    7,  // light grey
};
}  // namespace

int AnsiColor(int dos_color) {
  // The mask keeps the index inside the table; bit 3 is brightness and carries over as + 8, so DOS
  // 12 gives base 4, ANSI 1, then 9.
  int base = kDosToAnsi[static_cast<std::size_t>(dos_color & 7)];
  return (dos_color & 8) != 0 ? base + 8 : base;
}

TermStyle StyleFor(Attr attr, ColorMode mode) {
  TermStyle style;
  int fg = attr & 0x0F;
  // Three bits only, as bit 7 is blink; a background is therefore never bright.
  int bg = (attr >> 4) & 0x07;
  style.blink = (attr & 0x80) != 0;
  switch (mode) {
    case ColorMode::kSixteenColors:
      style.fg = AnsiColor(fg);
      style.bg = AnsiColor(bg);
      break;
    case ColorMode::kEightColors:
      style.fg = AnsiColor(fg & 7);
      style.bg = AnsiColor(bg);
      style.bold = (fg & 8) != 0;
      break;
    case ColorMode::kMonochrome:
      style.fg = 7;
      style.bg = 0;
      style.bold = (fg & 8) != 0;
      // Brightness is masked out, so 0x08 is invisible as well, and bold is dropped with it.
      if ((fg & 7) == 0 && bg == 0) {
        style.invisible = true;
        style.bold = false;
      } else if ((fg & 7) == 0 && bg == 7) {
        style.reverse = true;
      } else if ((fg & 7) == 1 && bg == 0) {
        style.underline = true;
      }
      break;
  }
  return style;
}

int PairNumber(const TermStyle& style, ColorMode mode, int color_pairs) {
  if (mode == ColorMode::kMonochrome) return 0;
  // The highest number here is 1 + 7 * 16 + 15 = 128, which needs 129 pairs.
  if (mode == ColorMode::kSixteenColors && color_pairs >= 129) {
    return 1 + style.bg * 16 + style.fg;
  }
  int index = (style.bg & 7) * 8 + (style.fg & 7);
  if (color_pairs >= 65) return index + 1;
  // With 64 pairs, indexes 0 and 7 trade places, so numbers stay distinct and within 0-63.
  if (index == 7) return 0;
  if (index == 0) return 7;
  return index;
}

}  // namespace fvx
