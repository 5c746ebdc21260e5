// The roles of the 31 pairs of a colour set, in the order the window
// constructors read them. A colour set is plain data (see shell/colors.cpp);
// the toolkit looks a role up by its index here.
//
// The pick-list roles are chosen so that the program's pick-list colours read
// well on both displays: items white on blue (mono normal), directories
// yellow (mono bright), the highlight white on magenta or, for a directory,
// white on red (mono reverse), marked files yellow (mono bright underline)
// besides their mark characters.
#pragma once

namespace fvx::color_role {
inline constexpr int kText = 0;          // a window's text
inline constexpr int kCtrl = 1;          // control characters in text
inline constexpr int kFrame = 2;         // frame lines
inline constexpr int kHeader = 3;        // frame headers
inline constexpr int kShadow = 4;
inline constexpr int kHighlight = 5;     // highlighted text (search hits)
inline constexpr int kPrompt = 6;        // prompts and messages on the bottom row
inline constexpr int kSelPrompt = 7;
inline constexpr int kProtPrompt = 8;
inline constexpr int kField = 9;         // line editor field
inline constexpr int kSelField = 10;     // line editor field while editing
inline constexpr int kProtField = 11;
inline constexpr int kScrollBar = 12;    // scroll-bar track
inline constexpr int kSlider = 13;       // scroll-bar slider and arrows
inline constexpr int kHotSpot = 14;
inline constexpr int kBlock = 15;        // marked block (bytes 30-31)
inline constexpr int kMarker = 16;       // marker digit (bytes 32-33)
inline constexpr int kDelim = 17;
inline constexpr int kSelDelim = 18;
inline constexpr int kProtDelim = 19;
inline constexpr int kSelItem = 20;      // the highlighted pick-list item
inline constexpr int kProtItem = 21;
inline constexpr int kAltSelItem = 22;   // a highlighted item of class 1
inline constexpr int kAltItem = 23;      // an item of class 1 (directories)
inline constexpr int kFlexHelpA = 24;    // help text emphasis
inline constexpr int kFlexHelpB = 25;
inline constexpr int kFlexHelpC = 26;
inline constexpr int kUnselXref = 27;
inline constexpr int kMarkedItem = 28;   // a marked pick-list item, not highlighted
inline constexpr int kSelXref = 29;
inline constexpr int kMouse = 30;        // the text-mode mouse pointer
}  // namespace fvx::color_role
