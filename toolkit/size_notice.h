// The one line a terminal too small for the screen shows in its place:
// "FVX needs a terminal of at least 80 x 24; this one is 60 x 20". The
// screen's layout is fixed when the program starts, so a terminal smaller
// than that layout cannot show it; the program waits, showing this line,
// until the terminal grows again (or F10 ends it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fvx {

struct TerminalSize {
  int cols = 0;
  int rows = 0;
};

// The terminal can show a screen of `need`.
inline bool Fits(TerminalSize terminal, TerminalSize need) {
  return terminal.cols >= need.cols && terminal.rows >= need.rows;
}

// The line, broken at blanks into rows of at most `terminal.cols`
// characters (a terminal narrower than one word gets the word cut).
std::vector<std::string> SizeNotice(std::string_view program, TerminalSize need,
                                    TerminalSize terminal);

}  // namespace fvx
