// DOS attributes as terminal styles and colour pairs.
#include "toolkit/term_style.h"

#include <gtest/gtest.h>

#include <map>

namespace fvx {
namespace {

TEST(TermStyle, DosColoursMapToAnsiOrder) {
  // DOS:  black blue green cyan red magenta brown grey, then bright forms.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColor(dos), ansi[dos]) << dos;
}

TEST(TermStyle, ColourAttributes) {
  struct Case {
    Attr attr;
    ColorMode mode;
    int fg, bg;
    bool bold, blink;
  };
  const Case cases[] = {
      {0x1E, ColorMode::kSixteenColors, 11, 4, false, false},  // yellow on blue
      {0x4F, ColorMode::kSixteenColors, 15, 1, false, false},  // white on red
      {0x70, ColorMode::kSixteenColors, 0, 7, false, false},   // black on grey
      {0x9E, ColorMode::kSixteenColors, 11, 4, false, true},   // blinking
      {0x1E, ColorMode::kEightColors, 3, 4, true, false},      // bright as bold
      {0x36, ColorMode::kEightColors, 3, 6, false, false},     // brown on cyan
  };
  for (const Case& c : cases) {
    TermStyle style = StyleFor(c.attr, c.mode);
    EXPECT_EQ(style.fg, c.fg) << int{c.attr};
    EXPECT_EQ(style.bg, c.bg) << int{c.attr};
    EXPECT_EQ(style.bold, c.bold) << int{c.attr};
    EXPECT_EQ(style.blink, c.blink) << int{c.attr};
  }
}

TEST(TermStyle, MonochromeDrawsAsTheMonochromeAdapter) {
  struct Case {
    Attr attr;
    bool bold, reverse, underline, invisible, blink;
  };
  const Case cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, true, false, false, false, false},   // bright
      {0x70, false, true, false, false, false},   // reverse
      {0x01, false, false, true, false, false},   // underline
      {0x09, true, false, true, false, false},    // bright underline
      {0x00, false, false, false, true, false},   // invisible
      {0x87, false, false, false, false, true},   // blinking
  };
  for (const Case& c : cases) {
    TermStyle style = StyleFor(c.attr, ColorMode::kMonochrome);
    EXPECT_EQ(style.bold, c.bold) << int{c.attr};
    EXPECT_EQ(style.reverse, c.reverse) << int{c.attr};
    EXPECT_EQ(style.underline, c.underline) << int{c.attr};
    EXPECT_EQ(style.invisible, c.invisible) << int{c.attr};
    EXPECT_EQ(style.blink, c.blink) << int{c.attr};
  }
}

// Two colour combinations on one pair would show one in the other's colours.
TEST(TermStyle, EachColourCombinationHasItsOwnPairWithinTheTerminalsPairs) {
  struct Case {
    ColorMode mode;
    int pairs;
    int fg_count;
  };
  const Case cases[] = {
      {ColorMode::kSixteenColors, 256, 16},
      {ColorMode::kEightColors, 256, 8},
      {ColorMode::kEightColors, 64, 8},   // TERM=screen
  };
  for (const Case& c : cases) {
    std::map<int, int> owner;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < c.fg_count; ++fg) {
        TermStyle style;
        style.fg = fg;
        style.bg = bg;
        int pair = PairNumber(style, c.mode, c.pairs);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, c.pairs);
        EXPECT_TRUE(owner.emplace(pair, bg * 16 + fg).second)
            << "pairs " << c.pairs << ": fg " << fg << " bg " << bg << " shares pair " << pair;
      }
    }
  }
  TermStyle grey_on_black;   // 64 pairs: the default pair 0 is light grey on black
  EXPECT_EQ(PairNumber(grey_on_black, ColorMode::kEightColors, 64), 0);
}

}  // namespace
}  // namespace fvx
