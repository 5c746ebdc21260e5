// What the colour sequences of program output (ECMA-48 SGR, ESC [ ... m)
// set, and the attribute a character then shows in.
//
// The terminal's codes come in ANSI colour order and in palettes of 8, 16,
// 256 and 2^24 colours; the screen has the PC's 16 (DOS order) in front
// and 8 behind. Each colour is mapped to the nearest of those by the
// standard VGA palette; bold is the bright foreground, as on the PC. Every
// line starts with nothing set: a view reads lines in any order, so the
// state a line was left in cannot be carried to the next.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/types.h"

namespace fvx {

struct SgrState {
  std::int8_t fg = -1;  // DOS colour 0-15; -1 the row's own
  std::int8_t bg = -1;  // DOS colour 0-7; -1 the row's own
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  friend bool operator==(const SgrState&, const SgrState&) = default;
};

// Apply the parameter bytes of one SGR sequence (what lies between "ESC ["
// and "m", e.g. "1;31", "38;5;208", "38:2::255:128:0"; empty is a reset).
// Codes that are not colours, bold, underline or reverse are ignored, and
// so is what conceals or blinks: the text always shows.
void ApplySgr(SgrState& state, std::string_view parameters);

// The DOS colour nearest to a colour of the terminal's 256-colour palette
// (0-15 the ANSI colours, 16-231 the cube, 232-255 the greys).
int DosColorOf256(int index);
// The DOS colour nearest to (red, green, blue): among all 16, or among the
// 8 dark ones (a background).
int NearestDosColor(int red, int green, int blue, bool bright);

// How a row lets the text style itself: in full (the window's own
// colours), without colours (a monochrome display), or only by bold and
// underline (a found or block row keeps its colours, so it still reads as
// the row it is).
enum class StyleRoom : std::uint8_t { kColors, kMonochrome, kHighlighted };

struct ShownStyle {
  Attr attr = 0x07;
  bool underline = false;
  friend bool operator==(const ShownStyle&, const ShownStyle&) = default;
};

// The style of a character under `state` in a row of attribute `row`.
ShownStyle StyleOf(const SgrState& state, Attr row, StyleRoom room);

}  // namespace fvx
