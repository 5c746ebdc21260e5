// The help window: moving through a topic and the headers that follow it.
#include "toolkit/help_window.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

using test::ScriptedSession;

// Builds two topics, one longer than the window and one of a single line, and drives a help window
// over them with scripted keys. The fixture gives the window a topic-name header and two "more"
// headers that show which directions can still be scrolled. Each run ends when its keys are used
// up or the window quits, and the tests then read the window's state and the drawn screen. The
// window keeps its position between runs, so later steps build on earlier ones.
std::vector<HelpTopic> Topics() {
  HelpTopic first;
  first.name = std::string(70, 'N');   // longer than a header may be
  for (int i = 1; i <= 12; ++i) first.lines.push_back("line " + std::to_string(i));
  HelpTopic short_topic{"Short", {"only line"}};
  return {first, short_topic};
}

class HelpWindowTest : public ::testing::Test {
 protected:
  // The text area is columns 3 to 75 and rows 4 to 8; the frame lies just outside it, on rows 3
  // and 9.
  HelpWindowTest() : help_({3, 4, 75, 8}, test::PickColorsForTest(), wopt::kHelpTitle, &topics_) {
    help_.SetFrameChars(kSingleLineFrame);
    // The numbers are positions in the header counted from 1, so the up arrow replaces the first
    // bar and the down arrow the second.
    arrows_ = help_.AddMoreHeader(" || for more ", HeaderPos::kBottomRight, {2, "\x18"},
                                  {3, "\x19"}, {});
    help_.AddMoreIndicator(arrows_);
    const int name = help_.AddFrameHeader("", HeaderPos::kTopCentre);
    help_.SetTopicHeader(name);
    name_ = name;
    // The third part, the slash at position 6, shows only when both directions are possible.
    keys_ = help_.AddMoreHeader(" PgUp/PgDn for more ", HeaderPos::kBottomRight,
                                {2, "PgUp"}, {7, "PgDn"}, {6, "/"});
    help_.AddMoreIndicator(keys_);
  }
  void Press(std::initializer_list<KeyCode> keys) {
    s_.Keys(keys);
    s_.Run([&] { help_.RunWindow(); });
  }

  // Members are built in this order and destroyed in reverse: help_ is given the address of
  // topics_, so topics_ must come before it.
  ScriptedSession s_;
  std::vector<HelpTopic> topics_ = Topics();
  HelpWindow help_;
  int arrows_ = -1;
  int name_ = -1;
  int keys_ = -1;
};

TEST_F(HelpWindowTest, MoreIndicatorsFollowTheView) {
  help_.ShowHelpTopic(1);
  // The 70 letters are cut to 58, which with a blank on each side makes a header of 60.
  EXPECT_EQ(help_.HeaderShown(name_), " " + std::string(58, 'N') + " ");
  // Five rows of twelve lines: the first line shown can be 0 to 7.
  struct Case {
    KeyCode key;
    int first_line;
    const char* arrows;
    const char* keys;
  };
  // Each row starts where the one before it ended. A page is five lines: PgDn goes from 1 to 6,
  // then stops at 7 (12 lines less 5 rows), and PgUp goes back to 2. Key 0 presses nothing and
  // checks the opening view.
  const Case cases[] = {
      {0, 0, "  \x19 for more ", "      PgDn for more "},
      {keys::kDown, 1, " \x18\x19 for more ", " PgUp/PgDn for more "},
      {keys::kPgDn, 6, " \x18\x19 for more ", " PgUp/PgDn for more "},
      {keys::kPgDn, 7, " \x18  for more ", " PgUp      for more "},
      {keys::kDown, 7, " \x18  for more ", " PgUp      for more "},
      {keys::kPgUp, 2, " \x18\x19 for more ", " PgUp/PgDn for more "},
      {keys::kHome, 0, "  \x19 for more ", "      PgDn for more "},
      {keys::kUp, 0, "  \x19 for more ", "      PgDn for more "},
      {keys::kEnd, 7, " \x18  for more ", " PgUp      for more "},
  };
  for (const Case& c : cases) {
    if (c.key != 0) s_.Console().PushKey(c.key);
    s_.Run([&] { help_.RunWindow(); });
    EXPECT_EQ(help_.FirstLine(), c.first_line) << std::hex << c.key;
    EXPECT_EQ(help_.HeaderShown(arrows_), c.arrows) << std::hex << c.key;
    EXPECT_EQ(help_.HeaderShown(keys_), c.keys) << std::hex << c.key;
  }
  // The two headers take 13 and 20 of the 73 columns between the corners, which leaves 40 for the
  // line.
  std::string bottom = " └";
  for (int i = 0; i < 40; ++i) bottom += "─";
  bottom += " ↑  for more  PgUp      for more ┘";
  EXPECT_EQ(s_.Row(4).substr(0, 11), " │line 8 ");
  EXPECT_EQ(s_.Row(8).substr(0, 12), " │line 12 ");
  EXPECT_EQ(s_.RowTrimmed(9), bottom);
}

TEST_F(HelpWindowTest, ShortTopicHasNoMoreAndEscLeaves) {
  help_.ShowHelpTopic(2);
  Press({keys::kPgDn, keys::kEsc});
  EXPECT_EQ(help_.LastCommand(), cmdQuit);
  EXPECT_EQ(help_.FirstLine(), 0);
  // With nowhere to scroll both arrows are blanks, but the header keeps its width.
  EXPECT_EQ(help_.HeaderShown(arrows_), "    for more ");
  EXPECT_EQ(help_.HeaderShown(name_), " Short ");
  EXPECT_EQ(s_.RowTrimmed(3).find("─ Short ─") != std::string::npos, true) << s_.Dump();
  // Row 5 is inside the text area but below the only line, so this checks the colour of an empty
  // row.
  EXPECT_EQ(s_.AttrAt(5, 4), 0x1F);
}

}  // namespace
}  // namespace fvx
