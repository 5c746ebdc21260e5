// The toolkit's windows on a real terminal: the demo program in tmux (80 x
// 25), driven stage by stage with keys and mouse reports, checked on the
// captured screen, its glyphs and its colours.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

// An X10 mouse report of a left click (press, then release) on a cell, as a
// terminal sends it.
std::string LeftClick(int row, int col) {
  const auto at = [](int n) { return static_cast<char>(32 + n); };
  return std::string("\x1b[M") + ' ' + at(col) + at(row) + "\x1b[M" + '#' + at(col) + at(row);
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

class ToolkitDemoTest : public FvxTmuxTest {
 protected:
  ToolkitDemoTest() : FvxTmuxTest("fvx-e2e-demo") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    TmuxSession::Options options;
    options.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    Start(TmuxSession::BuildPath("toolkit_demo"), options);
  }
};

TEST_F(ToolkitDemoTest, WindowsPickListEditorQuestionAndHelp) {
  const std::string shade = "▒▒▒";
  // ---- A framed window with headers and both scroll bars.
  ASSERT_NO_FATAL_FAILURE(Expect(" 1 window"));
  ASSERT_NO_FATAL_FAILURE(Expect("v=50 h=0"));
  EXPECT_EQ(Row(3).find(shade + "┌ 1 ────────── Toolkit demo ──────── Esc ┐" + shade), 0u)
      << Row(3);
  EXPECT_NE(Row(4).find("│" + std::string(40, ' ') + "↑"), std::string::npos) << Row(4);
  EXPECT_NE(Row(13).find("↓"), std::string::npos) << Row(13);
  EXPECT_NE(Row(14).find("└←▓" + Repeat("░", 37) + "→┘"), std::string::npos) << Row(14);
  EXPECT_NE(Row(9).find("▓"), std::string::npos) << "value 50 of 0..100 on the 8-cell track";
  EXPECT_NE(T().Text(true).find("44m┌ 1 ─"), std::string::npos) << "frame on blue";

  T().SendKeys({"Down", "Down", "Right"});
  ASSERT_NO_FATAL_FAILURE(Expect("v=70 h=10"));
  EXPECT_NE(Row(10).find("▓"), std::string::npos) << Row(10);
  EXPECT_NE(Row(14).find("└←░░░░▓"), std::string::npos) << Row(14);

  T().SendBytes(LeftClick(5, 45));   // the first cell of the vertical track
  ASSERT_NO_FATAL_FAILURE(Expect("v=0 h=10"));
  EXPECT_NE(T().Text().find("click: bar 0"), std::string::npos) << T().Text();
  EXPECT_NE(Row(5).find("slider          ▓▒"), std::string::npos) << Row(5);
  T().SendBytes(LeftClick(14, 44));  // the horizontal bar's right arrow
  ASSERT_NO_FATAL_FAILURE(Expect("v=0 h=20"));

  // ---- The pick list: type-ahead, marks (directories refused), scrolling.
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 2 pick"));
  EXPECT_EQ(Row(3).substr(0, shade.size()), shade) << "the window gave the screen back";
  ASSERT_NO_FATAL_FAILURE(Expect("Pick a file"));
  EXPECT_NE(T().Text(true).find("41m .."), std::string::npos) << "a highlighted directory";
  T().SendText("ch");
  ASSERT_NO_FATAL_FAILURE(Expect("└ch          ─"));
  EXPECT_NE(T().Text(true).find("45m CHERRY.PAS"), std::string::npos) << T().Text(true);
  T().SendKeys({"IC", "IC", "Home", "IC"});
  ASSERT_NO_FATAL_FAILURE(Expect("►CHERRY.PAS          ◄"));
  ASSERT_NO_FATAL_FAILURE(Expect("►DATES.LST           ◄"));
  EXPECT_EQ(T().Text().find("►.."), std::string::npos) << "the directory was not marked";
  EXPECT_EQ(T().Text().find("►DOCS"), std::string::npos);
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect(" ZEBRA.ZIP"));
  EXPECT_EQ(T().Text().find(" DOCS"), std::string::npos) << "the list scrolled";
  EXPECT_NE(Row(13).find("▓"), std::string::npos) << "the slider at the last item";
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("pick ZEBRA.ZIP cmd 3 marked 2: CHERRY.PAS DATES.LST"));

  // ---- The line editor on the bottom row: upper case and trimmed.
  ASSERT_NO_FATAL_FAILURE(Expect(" Name: demo"));
  T().SendKeys({"C-y"});
  T().SendText("  my file  ");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("edit MY FILE cmd 3"));

  // ---- The yes/no question.
  ASSERT_NO_FATAL_FAILURE(Expect(" Show help? [Y]"));
  T().SendText("y");
  ASSERT_NO_FATAL_FAILURE(Expect("ask yes"));

  // ---- The help window and its "more" indicators.
  ASSERT_NO_FATAL_FAILURE(Expect(" Using the toolkit demo "));
  ASSERT_NO_FATAL_FAILURE(Expect("Help line 16"));
  EXPECT_NE(Row(23).find("  ↓ for more       PgDn for more ┘"), std::string::npos) << Row(23);
  T().SendKeys({"PgDn"});
  ASSERT_NO_FATAL_FAILURE(Expect("Help line 32"));
  EXPECT_NE(Row(23).find(" ↑↓ for more  PgUp/PgDn for more ┘"), std::string::npos) << Row(23);
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("Help line 40"));
  EXPECT_NE(Row(23).find(" ↑  for more  PgUp      for more ┘"), std::string::npos) << Row(23);
  EXPECT_NE(T().Text(true).find("47m"), std::string::npos) << "the help window's grey";
  T().SendKeys({"Escape"});

  // ---- The results, and the end.
  ASSERT_NO_FATAL_FAILURE(Expect(" 6 done"));
  EXPECT_EQ(Row(2), "window v=0 h=20");
  EXPECT_EQ(T().Text().find("Help line"), std::string::npos) << "the help window is gone";
  T().SendKeys({"Enter"});
  ASSERT_TRUE(T().WaitForExit()) << T().Text();
  EXPECT_EQ(T().ExitStatus(), 0);
}

}  // namespace
}  // namespace fvx::test
