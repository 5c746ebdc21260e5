// The shell's colour sets and the frame it gives every window it creates.
//
// Configuration is built into the program: the three sets are constants, 31
// pairs each in the order of the roles in toolkit/color_roles.h, written
// colour/monochrome.
#pragma once

#include "toolkit/types.h"

namespace fvx::shell {

// The Browser and all prompts.
extern const ColorSet BrowseColors;
// The pickers, the ZIP member list, and the base of the help window's set.
extern const ColorSet PickColors;
// The small working-note window in the middle of the screen.
extern const ColorSet MessageWindowColors;

// The 7th pair of BrowseColors: the bottom message and prompt row, and both
// status lines once the Browser is set up.
inline constexpr int kMessageColorsIndex = 6;
// The 31st pair of BrowseColors: the text-mode mouse pointer.
inline constexpr int kMouseColorsIndex = 30;
ColorPair MessageColors();

// The help window's set: PickColors with the colour half of its 1st, 3rd and
// 4th pairs (text, frame, header) set to black on light grey.
ColorSet HelpColors();

}  // namespace fvx::shell
