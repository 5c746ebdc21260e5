// Moving the view: lines, pages, the ends, sideways, and the display modes.
#include <gtest/gtest.h>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

// Runs the scroll, paging, end-of-file and display-mode commands on short texts and compares the
// top position, top line number, line count and drawn rows with values worked out from the text.
// Each test calls Start, then View, and only then the commands, whose effects add up: a later
// expectation depends on the calls before it. Some tests write view fields directly to reach a
// state without scrolling there. A line count of 0 means that the count is not known.
class ScrollingTest : public BrowserTest {
 protected:
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int i = 1; i <= B().TextRect().Height(); ++i) rows.push_back(TextRow(i));
    return rows;
  }
};

TEST_F(ScrollingTest, OneLineScrollsMatchAFullRedraw) {
  Start();
  View(NumberedLines(60, "\r\n") + "tail without end");
  // Down past the end and back up again; after each step the moved screen
  // and its new row must be what a full redraw shows.
  std::vector<char> steps(70, 'd');
  // The text has 61 lines, so 70 steps down run past its end, and 75 steps up are more than enough
  // to reach the top again and push against it.
  steps.insert(steps.end(), 75, 'u');
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + " " + steps[i]);
    if (steps[i] == 'd') B().ScrollDownOne(); else B().ScrollUpOne();
    // Screen and bottom position are saved before UpdateContents, which redraws the rows and would
    // hide a mistake made by the scroll.
    const std::vector<std::string> scrolled = Screen();
    const FilePos bottom = B().BottomPos();
    B().UpdateContents();
    // Fatal on purpose of order: each step scrolls the screen the previous one left, so later
    // steps mean nothing after a mismatch.
    ASSERT_EQ(scrolled, Screen());
    ASSERT_EQ(bottom, B().BottomPos());
  }
  EXPECT_EQ(B().TopPos(), 0);
  EXPECT_EQ(B().TopLine(), 1);
}

TEST_F(ScrollingTest, ScrollingDownAtTheEndOnlyLearnsTheLineCount) {
  Start();
  const struct {
    std::string text;
    LineNumber count;
  } cases[] = {{"a\r\nb", 2}, {"a\r\nbc", 3}, {"a\r\nb\r\n", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    View(c.text);
    for (int i = 0; i < 5; ++i) B().ScrollDownOne();
    EXPECT_GE(B().TopPos(), B().LastPos());
    EXPECT_EQ(B().LineCount(), c.count);
    const LineNumber learned = B().LineCount();
    // With the count cleared, the match below has to come from CountLines and not from the value
    // that scrolling stored.
    F().line_count = 0;
    B().CountLines();
    EXPECT_EQ(B().LineCount(), learned);
  }
}

TEST_F(ScrollingTest, HexScrollingStopsWithTheLastRowOnTopOnceCounted) {
  Start();
  View(std::string(100, 'h'));  // rows at 0, 16, .. 96
  B().ToggleHex();
  B().CountLines();
  for (int i = 0; i < 10; ++i) B().ScrollDownOne();
  EXPECT_EQ(B().TopPos(), 96);
  EXPECT_EQ(B().TopLine(), 7);
  // The last row holds 4 of 16 bytes. The 12 empty cells take 3 columns each, and with the
  // 3-column gap before the characters that makes 39 blanks.
  EXPECT_EQ(TextRowTrimmed(1), "000060   68 68 68 68" + std::string(39, ' ') + "hhhh");
}

TEST_F(ScrollingTest, PagingStopsAtBothEnds) {
  Start();
  const std::string text = NumberedLines(30);
  View(text);
  B().PageDown();  // 21 lines on: the old bottom row is the new top
  EXPECT_EQ(B().TopLine(), 22);
  EXPECT_EQ(TextRowTrimmed(1), "line 22");
  B().PageDown();  // 9 lines left: the walk stops at the end
  EXPECT_EQ(B().TopPos(), static_cast<FilePos>(text.size()));
  EXPECT_EQ(B().TopLine(), 31);
  EXPECT_EQ(B().LineCount(), 31);
  B().PageDown();
  EXPECT_EQ(B().TopLine(), 31);
  B().PageUp();
  EXPECT_EQ(B().TopLine(), 10);
  EXPECT_EQ(TextRowTrimmed(1), "line 10");
  B().PageUp();
  EXPECT_EQ(B().TopPos(), 0);
  EXPECT_EQ(B().TopLine(), 1);
}

TEST_F(ScrollingTest, EndOfFileShowsTheLastLineOnTheSecondRowFromTheBottom) {
  Start();
  const std::string text = NumberedLines(100);
  View(text);
  B().EndOfFile(false);
  EXPECT_EQ(B().LineCount(), 101);
  EXPECT_EQ(B().TopLine(), 80);
  EXPECT_EQ(TextRowTrimmed(1), "line 80");
  EXPECT_EQ(TextRowTrimmed(21), "line 100");
  EXPECT_EQ(TextRowTrimmed(22), "");
  B().TopOfFile();
  B().EndOfFile(true);  // just after the last byte, for a backward search
  EXPECT_EQ(B().TopPos(), B().LastPos() + 1);
  EXPECT_EQ(B().TopLine(), 101);
}

TEST_F(ScrollingTest, HexPagingEndsOnTheLastRow) {
  Start();
  View(std::string(1000, 'x'));  // 63 rows of 16 bytes, the last of 8
  B().ToggleHex();
  for (int i = 0; i < 4; ++i) B().PageDown();
  // Pages of 21 rows lead from row 1 to 22, 43 and then 64, which is past row 63. Unlike text, hex
  // display stops on the last row, at 62 * 16 = 992, and not behind the last byte.
  EXPECT_EQ(B().TopPos(), 992);
  EXPECT_EQ(B().TopLine(), 63);
  EXPECT_EQ(B().LineCount(), 63);  // learned on the way, as CountLines gives it
  B().EndOfFile(false);
  EXPECT_EQ(B().TopLine(), 42);
  EXPECT_EQ(B().TopPos(), 41 * 16);
}

TEST_F(ScrollingTest, SidewaysLimits) {
  Start();
  View("x\r\n");
  const struct {
    std::int16_t from;
    bool right;
    int n;
    std::int16_t to;
  } cases[] = {{995, true, 10, 999}, {5, false, 10, 0}, {0, false, 1, 0},
               {999, true, 1, 999}, {20, false, 999, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.right ? " right " : " left ") + std::to_string(c.n));
    // Setting the offset directly starts each case from its own column, independent of where the
    // previous one ended. Offsets stay within 0 to 999.
    F().col_offset = c.from;
    if (c.right) B().ScrollRight(c.n); else B().ScrollLeft(c.n);
    EXPECT_EQ(B().ColOffset(), c.to);
  }
}

TEST_F(ScrollingTest, RightEdgeBringsTheWidestLineEndIntoView) {
  // The window is 80 columns wide, so the wanted offset is the widest line less 80: 200 gives 120,
  // and 70 letters, three tabs and an x make 89 columns and give 9. Results above 999 are capped.
  Start({1, 3, 80, 24});
  const struct {
    const char* name;
    std::string text;
    std::int16_t col_offset;  // before
    std::int16_t expected;
  } cases[] = {
      {"all narrower than the window", "short\r\nlines\r\n", 0, 0},
      {"a 200-column line", "a\r\n" + std::string(200, 'w') + "\r\nb", 0, 120},
      {"never to the left", "a\r\n" + std::string(200, 'w') + "\r\n", 150, 150},
      {"tabs count to their stops", std::string(70, 'w') + "\t\t\tx\r\n", 0, 9},  // 72, 80, 88, then x
      {"a line wider than can be scrolled to stops at 999",
       std::string(9000, 'w') + "\r\n" + std::string(1080, 'v') + "\r\nend\r\n", 0, 999},
      {"a line that just fits is not cut", std::string(1079, 'w') + "\r\n", 0, 999},
      {"one column short of the last", std::string(1078, 'w') + "\r\n", 0, 998},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View(c.text);
    F().col_offset = c.col_offset;
    B().RightEdge();
    EXPECT_EQ(B().ColOffset(), c.expected);
  }
}

TEST_F(ScrollingTest, ToggleHexKeepsTheTopByteAndWalksBackFromTheEnd) {
  Start();
  const std::string text = NumberedLines(3000);
  View(text);
  B().CountLines();
  const LineNumber text_count = B().LineCount();
  B().GoToLine(2500);
  const FilePos top = B().TopPos();
  B().ToggleHex();
  EXPECT_EQ(B().TopPos(), top - top % 16);
  EXPECT_EQ(B().TopLine(), top / 16 + 1);
  EXPECT_EQ(B().LineCount(), 0);
  // Back to text from the second half, with the text count known: the walk
  // starts at the end and must still number the line right.
  const FilePos line_2502 = static_cast<FilePos>(text.find("line 2502\r"));
  // Three bytes into the line, so the toggle must also step back to the line's start. The top line
  // is set to the matching hex row number to keep the two fields consistent.
  F().top_pos = line_2502 + 3;
  F().top_line = static_cast<LineNumber>(F().top_pos / 16 + 1);
  B().ToggleHex();
  EXPECT_EQ(B().LineCount(), text_count);
  EXPECT_EQ(B().TopPos(), line_2502);
  EXPECT_EQ(B().TopLine(), 2502);
  EXPECT_EQ(TextRowTrimmed(1), "line 2502");
}

TEST_F(ScrollingTest, StrippingBitSevenMakes0x8DALineEnd) {
  Start();
  View("one\x8Dtwo\r\nthree\r\n");
  B().GoToLine(2);
  EXPECT_EQ(TextRowTrimmed(1), "three");
  B().ToggleHighBit();
  EXPECT_EQ(B().CharMask(), 0x7F);
  EXPECT_EQ(B().TopPos(), 0);
  EXPECT_EQ(TextRowTrimmed(1), "one");
  EXPECT_EQ(TextRowTrimmed(2), "two");
  B().CountLines();
  // 0x8D & 0x7F is 0x0D, a CR. The starts are then 0, 4, 9 and 16, one more than the three without
  // stripping.
  EXPECT_EQ(B().LineCount(), 4);
  B().ToggleHighBit();
  EXPECT_EQ(B().CharMask(), 0xFF);
  EXPECT_EQ(B().LineCount(), 0);
}

TEST_F(ScrollingTest, StrippingInHexForgetsTheHeldTextCount) {
  Start();
  View("one\x8Dtwo\r\nthree\r\n");
  B().CountLines();
  EXPECT_EQ(B().LineCount(), 3);
  B().ToggleHex();
  // The text count of 3 is kept while hex is shown, for the way back. Stripping changes the line
  // ends, so it must be dropped here, or 3 would return where 4 is right.
  B().ToggleHighBit();
  B().ToggleHex();
  B().CountLines();
  EXPECT_EQ(B().LineCount(), 4);
}

}  // namespace
}  // namespace fvx::browser_test
