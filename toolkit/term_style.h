// How a DOS attribute looks on a terminal.
//
// Colour terminals get the attribute's colours, DOS order turned into ANSI
// order (DOS 1 blue is ANSI 4, DOS 4 red is ANSI 1; 3 cyan and 6 brown swap
// the same way); with 16 colours the bright foregrounds 8-15 are ANSI 8-15,
// with 8 they are the base colour in bold. A monochrome display draws as the
// monochrome adapter did: 0x07 normal, 0x0F bright, 0x70 reverse, 0x01
// underline, 0x09 bright underline, 0x00 invisible. Bit 7 blinks.
#pragma once

#include "toolkit/types.h"

namespace fvx {

enum class ColorMode { kMonochrome, kEightColors, kSixteenColors };

struct TermStyle {
  int fg = 7;             // ANSI colour number (colour modes)
  int bg = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;   // monochrome
  bool underline = false;
  bool invisible = false;
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

// The ANSI number of a DOS colour 0-15.
int AnsiColor(int dos_color);

TermStyle StyleFor(Attr attr, ColorMode mode);

// The colour pair number for a style's colours, given how many pairs the
// terminal has: 1 + bg * 16 + fg with 16 colours and at least 129 pairs,
// else bg * 8 + fg over the 8 base colours, moved up by one when 65 pairs
// exist; with only 64 pairs, light grey on black takes pair 0 (the
// terminal's default colours, which cannot be set) and black on black takes
// its place at 7.
int PairNumber(const TermStyle& style, ColorMode mode, int color_pairs);

}  // namespace fvx
