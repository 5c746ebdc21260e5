// SGR parameters to the state they set, and the state to the attribute a
// character shows in, for each kind of row.
#include "browser/sgr.h"

#include <gtest/gtest.h>

#include <string>

namespace fvx {
namespace {

// Used in failure messages only. -1 prints as it stands and means that no colour is set; a flag is
// named only when it is on, so "fg 4 bg -1 bold" is bold red on the row's own background.
std::string Describe(const SgrState& s) {
  return "fg " + std::to_string(s.fg) + " bg " + std::to_string(s.bg) + (s.bold ? " bold" : "") +
         (s.underline ? " underline" : "") + (s.reverse ? " reverse" : "");
}

// Takes a DOS colour number, not an ANSI one. The two orders have the bits for red and blue
// exchanged: ANSI 1 (red) is DOS 4, ANSI 3 (yellow) is DOS 6, while 0, 2, 5 and 7 are the same in
// both. The cast is needed because braces refuse to narrow an int parameter.
constexpr SgrState Fg(int fg) { return {static_cast<std::int8_t>(fg), -1, false, false, false}; }
// Backgrounds in these tests stay within 0 to 7. A bright one is expected as its dark partner, so
// 101 gives 4 where 91 gives 12.
constexpr SgrState Bg(int bg) { return {-1, static_cast<std::int8_t>(bg), false, false, false}; }

// The order of reading matters as much as the codes. In "38;5;2;1" the 2 is taken as the palette
// index and the 1 is then read as bold. In "38;7;1" the 7 goes with the 38 as an unknown kind, so
// it does not turn reverse on, yet the 1 still makes the text bold. "38;2;1;2" lacks a channel and
// is dropped whole: its 1 must not become bold.
TEST(Sgr, CodesToTheirState) {
  const SgrState bold{-1, -1, true, false, false};
  const SgrState underline{-1, -1, false, true, false};
  const SgrState reverse{-1, -1, false, false, true};
  const struct {
    const char* what;
    const char* before;  // applied first, from nothing set
    const char* codes;
    SgrState after;
  } cases[] = {
      // The eight colours, ANSI order to DOS order.
      {"30 black", "", "30", Fg(0)},
      {"31 red", "", "31", Fg(4)},
      {"32 green", "", "32", Fg(2)},
      {"33 yellow is DOS brown", "", "33", Fg(6)},
      {"34 blue", "", "34", Fg(1)},
      {"35 magenta", "", "35", Fg(5)},
      {"36 cyan", "", "36", Fg(3)},
      {"37 white is light grey", "", "37", Fg(7)},
      {"41 red background", "", "41", Bg(4)},
      {"46 cyan background", "", "46", Bg(3)},
      {"91 bright red", "", "91", Fg(12)},
      {"97 bright white", "", "97", Fg(15)},
      {"101 bright red background: the dark one", "", "101", Bg(4)},
      // Bold, underline, reverse and their ends.
      {"1 bold", "", "1", bold},
      {"22 ends bold", "1", "22", {}},
      {"4 underline", "", "4", underline},
      {"4:3 curly underline is underline", "", "4:3", underline},
      {"4:0 is no underline", "4", "4:0", {}},
      {"21 double underline", "", "21", underline},
      {"24 ends underline", "4", "24", {}},
      {"7 reverse", "", "7", reverse},
      {"27 ends reverse", "7", "27", {}},
      // Resets.
      {"0 resets everything", "1;4;7;31;44", "0", {}},
      {"empty parameters reset", "1;31", "", {}},
      {"an empty parameter is 0", "1", "31;", {}},
      {"39 the default foreground", "31;44", "39", Bg(1)},
      {"49 the default background", "31;44", "49", Fg(4)},
      // Several in one sequence, in order.
      {"bold red", "", "1;31", {4, -1, true, false, false}},
      {"a later colour wins", "", "31;32", Fg(2)},
      // 256 colours.
      {"38;5;1 is ANSI red", "", "38;5;1", Fg(4)},
      {"38;5;9 is bright red", "", "38;5;9", Fg(12)},
      {"38;5;196 cube red is red", "", "38;5;196", Fg(4)},
      {"38;5;21 cube blue is blue", "", "38;5;21", Fg(1)},
      {"38;5;226 cube yellow is yellow", "", "38;5;226", Fg(14)},
      {"38;5;232 near-black grey is black", "", "38;5;232", Fg(0)},
      {"38;5;240 a dark grey", "", "38;5;240", Fg(8)},
      {"38:5:226 with colons", "", "38:5:226", Fg(14)},
      {"48;5;196 a bright background is the dark one", "", "48;5;196", Bg(4)},
      {"what follows a 256 colour is read on", "", "38;5;2;1", {2, -1, true, false, false}},
      // 24-bit colours.
      {"38;2 pure blue of the VGA", "", "38;2;0;0;170", Fg(1)},
      {"38;2 a light red", "", "38;2;255;60;60", Fg(12)},
      {"38:2::R:G:B with an empty colour space", "", "38:2::0:0:170", Fg(1)},
      {"38:2:0:255:255:85 colour space, then yellow", "", "38:2:0:255:255:85", Fg(14)},
      {"38:2:R:G:B without a colour space", "", "38:2:255:255:255", Fg(15)},
      {"48;2 a background", "", "48;2;0;170;0", Bg(2)},
      {"channels above 255 count as 255", "", "38;2;999;999;999", Fg(15)},
      // What is not a colour, bold, underline or reverse changes nothing.
      {"3 italic, 5 blink, 8 conceal, 9 strike", "", "3;5;8;9", {}},
      {"unknown codes", "31", "53;60;1000;99999999", Fg(4)},
      {"38 with nothing after it", "31", "38", Fg(4)},
      {"38;5 without its index", "31", "38;5", Fg(4)},
      {"38;5;300 is no colour", "31", "38;5;300", Fg(4)},
      {"38;2 short of blue", "31", "38;2;1;2", Fg(4)},
      {"38;7 an unknown kind", "31", "38;7;1", {4, -1, true, false, false}},
  };
  for (const auto& c : cases) {
    // The trace shows the full escape sequences, but ApplySgr is given only the parameters between
    // "ESC[" and "m".
    SCOPED_TRACE(std::string(c.what) + ": ESC[" + c.before + "m ESC[" + c.codes + "m");
    SgrState state;
    // An empty parameter string is a sequence in its own right, the reset. Skipping it here means
    // that a case without a `before` starts from the state as constructed.
    if (*c.before != '\0') ApplySgr(state, c.before);
    ApplySgr(state, c.codes);
    // The whole state is compared, so a code that sets the right field but also disturbs another
    // one fails too.
    EXPECT_EQ(state, c.after) << Describe(state) << " instead of " << Describe(c.after);
  }
}

// In an attribute the low four bits are the foreground, the next three the background and 0x80 is
// blink. Reverse comes before bold: red on 0x07 is 0x04, swapped 0x40, and bold then adds 8 to the
// new foreground for 0x48. Bold first would give 0x0C, and swapping that would push the bright bit
// into blink.
TEST(Sgr, TheStyleEachRowLets) {
  const SgrState red{4, -1, false, false, false};
  const SgrState on_blue{-1, 1, false, false, false};
  const SgrState bold_red{4, -1, true, false, false};
  const SgrState underline{-1, -1, false, true, false};
  const SgrState reverse{-1, -1, false, false, true};
  const SgrState bold_reverse_red{4, -1, true, false, true};
  const struct {
    const char* what;
    SgrState state;
    // The attribute the row has before any SGR state; whatever the state leaves unset comes from
    // here. The highlighted bold case uses 0x17 because 0x1E is bright already and would show no
    // change.
    Attr row;
    StyleRoom room;
    ShownStyle style;
  } cases[] = {
      {"nothing set: the row's own", {}, 0x17, StyleRoom::kColors, {0x17, false}},
      {"a foreground on the row's background", red, 0x17, StyleRoom::kColors, {0x14, false}},
      {"a background", on_blue, 0x07, StyleRoom::kColors, {0x17, false}},
      {"bold brightens", bold_red, 0x07, StyleRoom::kColors, {0x0C, false}},
      {"bold brightens the row's foreground",
       {-1, -1, true, false, false},
       0x07,
       StyleRoom::kColors,
       {0x0F, false}},
      {"underline", underline, 0x07, StyleRoom::kColors, {0x07, true}},
      {"reverse swaps", reverse, 0x17, StyleRoom::kColors, {0x71, false}},
      {"reverse, then bold brightens the new foreground",
       bold_reverse_red,
       0x07,
       StyleRoom::kColors,
       {0x48, false}},
      {"blink of the row stays", red, 0x87, StyleRoom::kColors, {0x84, false}},
      {"monochrome: no colours", red, 0x07, StyleRoom::kMonochrome, {0x07, false}},
      {"monochrome: bold is bright", bold_red, 0x07, StyleRoom::kMonochrome, {0x0F, false}},
      {"monochrome: reverse is 0x70", reverse, 0x07, StyleRoom::kMonochrome, {0x70, false}},
      {"monochrome: underline", underline, 0x07, StyleRoom::kMonochrome, {0x07, true}},
      {"a found row keeps its colours", red, 0x1E, StyleRoom::kHighlighted, {0x1E, false}},
      {"and its reverse", reverse, 0x1E, StyleRoom::kHighlighted, {0x1E, false}},
      {"but shows bold",
       {-1, -1, true, false, false},
       0x17,
       StyleRoom::kHighlighted,
       {0x1F, false}},
      {"and underline", underline, 0x1E, StyleRoom::kHighlighted, {0x1E, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownStyle style = StyleOf(c.state, c.row, c.room);
    // The conversion to int makes the message a hex number even if Attr is a character type.
    EXPECT_EQ(style.attr, c.style.attr) << std::hex << int{style.attr};
    // Underline travels beside the attribute, so 0x07 underlined still has the attribute 0x07.
    EXPECT_EQ(style.underline, c.style.underline);
  }
}

TEST(Sgr, NearestColours) {
  const struct {
    int r, g, b;
    // Whether colours 8 to 15 may be chosen. White is 15 with them and 7 without. For the grey 128
    // without them the choice is between black, 128 away in each channel, and light grey at 170,
    // only 42 away, hence 7.
    bool bright;
    int color;
  } cases[] = {
      {0, 0, 0, true, 0},    {255, 255, 255, true, 15}, {255, 255, 255, false, 7},
      {170, 85, 0, true, 6}, {150, 80, 10, true, 6},    {250, 250, 100, true, 14},
      {0, 0, 255, false, 1}, {100, 100, 100, true, 8},  {128, 128, 128, false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    EXPECT_EQ(NearestDosColor(c.r, c.g, c.b, c.bright), c.color);
  }
  for (int ansi = 0; ansi < 16; ++ansi) {
    // The 16 ANSI colours of the 256 palette are the 16 of the screen.
    const int dos = DosColorOf256(ansi);
    // Only the bright bit is compared, since the lower three change places between the two orders:
    // 9 becomes 12, and both have the 8. The cases for 38;5;1 and 38;5;9 above check the full
    // number.
    EXPECT_EQ(dos & 8, ansi & 8) << ansi;
  }
}

}  // namespace
}  // namespace fvx
