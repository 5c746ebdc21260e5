// Wrapped lines, the cut marks of lines that are not wrapped, and the
// line-number column, in a window of 10 columns and 6 rows so that the
// rows read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/browser/browser_fixture.h"
#include "toolkit/cell.h"
#include "toolkit/color_roles.h"

namespace fvx::browser_test {
namespace {

// Both corners belong to the window: columns 1 to 10 and rows 3 to 8. Shown and TextAttr count
// from 1 inside it, not from the screen's edge.
constexpr Rect kSmall{1, 3, 10, 8};
constexpr Attr kFrameAttr = 0x10 + color_role::kFrame;
constexpr Attr kFoundAttr = 0x10 + color_role::kHighlight;
// A literal that does not follow the role as kFoundAttr does: 0x51 is 0x15 swapped, which holds
// while kHighlight is 5.
constexpr Attr kHitAttr = 0x51;   // the found colours, swapped

class WrapTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Start(kSmall, 64 * kPageCost);
  }
  // The window from top to bottom, six entries however short the text. Rows come without their
  // trailing blanks, and one below the text is an empty string.
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int i = 1; i <= kSmall.Height(); ++i) rows.push_back(Shown(i));
    return rows;
  }
};

// In the tab case "ab", a tab to column 8 and "cd" fill the first row. The second tab then starts
// at column 0 of the next row and spans eight columns before "ef". In "abc日本語テ" nine columns are
// used and the last character needs two, so column 10 stays blank.
TEST_F(WrapTest, ALineWiderThanTheWindowGoesOnInTheRowsBelow) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
  } cases[] = {
      {"ASCII", "abcdefghijKLMNOPQRSTuv\r\nnext\r\n", {"abcdefghij", "KLMNOPQRST", "uv", "next"}},
      {"a line as wide as the window takes one row", "0123456789\r\nb\r\n", {"0123456789", "b"}},
      {"tabs go to stops counted from the row's start", "ab\tcd\tefghijkl\r\n",
       {"ab      cd", "        ef", "ghijkl"}},
      {"wide characters by their columns", "日本語テキスト\r\nend\r\n", {"日本語テキ", "スト", "end"}},
      {"a wide character at the edge goes to the next row", "abc日本語テ\r\n", {"abc日本語", "テ"}},
      {"combining marks stay with their letter", "abcdefghie\xCC\x81xyz\r\n", {"abcdefghie\xCC\x81", "xyz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    View(c.bytes);
    // This turns wrapping on in every pass because each View starts with it off.
    B().ToggleWrap();
    std::vector<std::string> rows = Screen();
    // Only the rows a case lists are compared; those below them are cut away.
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(B().ColOffset(), 0);
  }
}

TEST_F(WrapTest, SidewaysCommandsDoNothingWhileLinesWrap) {
  View(std::string(50, 'x') + "\r\n");
  B().ScrollRight(5);
  // Asserted so that ToggleWrap has a real offset to clear.
  ASSERT_EQ(B().ColOffset(), 5);
  B().ToggleWrap();
  EXPECT_EQ(B().ColOffset(), 0) << "wrapping starts at the first column";
  B().ScrollRight(3);
  B().RightEdge();
  EXPECT_EQ(B().ColOffset(), 0);
  EXPECT_EQ(Shown(1), std::string(10, 'x'));
}

// Down row by row through a line of more rows than the table of row starts
// notes at once, and back up: every screen on the way back is the one seen
// on the way down; PageDown and PageUp land on the same screens.
TEST_F(WrapTest, ScrollingByRowsGoesBackTheWayItCame) {
  const struct {
    const char* what;
    std::string long_line;
  } cases[] = {
      {"ASCII", [] {
         std::string line;
         // 2000 letters make 200 rows. The alphabet does not divide evenly into rows of ten, so a
         // row repeats only after 13 others and neighbouring screens differ.
         for (int i = 0; i < 2000; ++i) line += static_cast<char>('a' + i % 26);
         return line;
       }()},
      {"tabs, wide characters and ASCII", [] {
         std::string line;
         for (int i = 0; i < 300; ++i) line += i % 3 == 0 ? "日本\t" : i % 3 == 1 ? "ab語" : "xyzé";
         return line;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    View("first\r\n" + c.long_line + "\r\nafter 1\r\nafter 2\r\n");
    B().ToggleWrap();
    struct Seen {
      std::vector<std::string> screen;
      LineNumber line;
    };
    std::vector<Seen> down;
    while (B().TopLine() < 3) {
      // Recorded before the step, so down[i] is the screen after i steps from the top. The later
      // loops rely on that index.
      down.push_back({Screen(), B().TopLine()});
      B().ScrollDownOne();
      // Ends the test if scrolling gets stuck and the top line never reaches 3.
      ASSERT_LT(down.size(), 2000u);
    }
    EXPECT_GT(down.size(), 2u * WrapRows::kStride) << "the long line has that many rows";
    down.push_back({Screen(), B().TopLine()});
    // The index is signed because the loop ends by going below zero. Its last pass calls
    // ScrollUpOne at the very top, which must change nothing, as the check for "first" confirms.
    for (int i = static_cast<int>(down.size()) - 1; i >= 0; --i) {
      ASSERT_EQ(Screen(), down[static_cast<std::size_t>(i)].screen) << "row " << i;
      ASSERT_EQ(B().TopLine(), down[static_cast<std::size_t>(i)].line) << "row " << i;
      B().ScrollUpOne();
    }
    EXPECT_EQ(Shown(1), "first");
    // A page is five rows, one less than the window, so one row stays in view. The ASCII case has
    // 202 recorded screens, and page 40 lands on index 200.
    for (int page = 1; page * 5 < static_cast<int>(down.size()); ++page) {
      B().PageDown();
      ASSERT_EQ(Screen(), down[static_cast<std::size_t>(page * 5)].screen) << "page " << page;
    }
    // Paging down ended on page (size - 1) / 5, so the first PageUp must show the one before: 39
    // after 40.
    for (int page = static_cast<int>(down.size() - 1) / 5 - 1; page >= 0; --page) {
      B().PageUp();
      ASSERT_EQ(Screen(), down[static_cast<std::size_t>(page * 5)].screen) << "page " << page;
    }
  }
}

TEST_F(WrapTest, EndShowsTheLastRowAtTheBottom) {
  View("a\r\n" + std::string(35, 'z') + "END\r\n");
  B().ToggleWrap();
  B().EndOfFile(false);
  EXPECT_EQ(Screen(), (std::vector<std::string>{"a", "zzzzzzzzzz", "zzzzzzzzzz", "zzzzzzzzzz",
                                                "zzzzzEND", ""}));
  EXPECT_EQ(B().TopLine(), 1);
  B().TopOfFile();
  EXPECT_EQ(Shown(1), "a");
}

TEST_F(WrapTest, ASearchHitShowsItsLinesFirstRowAtTheTop) {
  std::string line;
  for (int i = 0; i < 9; ++i) line += "part" + std::to_string(i) + "....";
  View("one\r\ntwo\r\n" + line + "needle\r\nlast\r\n");
  B().ToggleWrap();
  for (int i = 0; i < 5; ++i) B().ScrollDownOne();   // the top row inside line 3
  ASSERT_EQ(B().TopLine(), 3);
  // Without this the later check could pass with the search having moved nothing.
  ASSERT_NE(Shown(1), "part0....p");
  Find("needle", "G");
  EXPECT_EQ(B().TopLine(), 3);
  EXPECT_EQ(Shown(1), "part0....p") << "the line's first row, not the row of the hit";
  // Line 3 is nine of "partN...." (81 columns) and then the hit: nine rows.
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(TextAttr(row, 2), kFoundAttr) << "every row of the found line, row " << row;
  }
  for (int i = 0; i < 3; ++i) B().ScrollDownOne();
  ASSERT_EQ(Shown(6), ".needle");
  EXPECT_EQ(TextAttr(6, 1), kFoundAttr);
  EXPECT_EQ(TextAttr(6, 2), kHitAttr) << "the hit drawn apart on the row it lies in";
  EXPECT_EQ(TextAttr(6, 8), kFoundAttr);
  EXPECT_EQ(B().ColOffset(), 0);
}

// A mark takes the place of a character. At offset 2 the window covers "23456789AB" and « replaces
// the 2; the text ends exactly at the right edge, so there is no » there.
TEST_F(WrapTest, CutLinesAreMarkedInTheFrameColours) {
  const struct {
    const char* what;
    std::string bytes;
    int col_offset;
    std::string row;     // the first row as it shows
    bool right;          // » in the last column
    bool left;           // « in the first
  } cases[] = {
      {"a line past the right edge", "0123456789AB\r\n", 0, "012345678»", true, false},
      {"a line as wide as the window", "0123456789\r\n", 0, "0123456789", false, false},
      {"text hidden at the left", "0123456789AB\r\n", 2, "«3456789AB", false, true},
      {"hidden at both sides", std::string(30, 'q') + "\r\n", 5, "«qqqqqqqq»", true, true},
      {"all of a short line hidden", "short\r\n", 20, "«", false, true},
      {"an empty line has nothing hidden", "\r\nx\r\n", 3, "", false, false},
            // The fifth character, cut by the edge, shows as a blank.
      {"UTF-8 past the right edge", "日本語テキストです\r\n", 0, "日本語テ »", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    View(c.bytes);
    B().ScrollRight(c.col_offset);
    EXPECT_EQ(Shown(1), c.row);
    // The colour is checked besides the text, since a « or » in the text itself would look the
    // same in the row.
    EXPECT_EQ(TextAttr(1, 10) == kFrameAttr, c.right);
    EXPECT_EQ(TextAttr(1, 1) == kFrameAttr, c.left);
    B().ToggleWrap();
    EXPECT_NE(TextAttr(1, 10), kFrameAttr) << "no marks while lines wrap";
    EXPECT_NE(TextAttr(1, 1), kFrameAttr);
  }
}

TEST_F(WrapTest, TheNumberColumnIsAsWideAsTheLargestNumberShown) {
  const struct {
    int lines;
    LineNumber top;
    std::string first_row;
    std::string last_row;
  } cases[] = {
      {9, 1, "1 line 1", "6 line 6"},
      {9, 4, "4 line 4", "9 line 9"},
      {10, 1, "1 line 1", "6 line 6"},
      {10, 5, " 5 line 5", "10 line 10"},
      {99, 94, "94 line 94", "99 line 99"},
      {100, 95, " 95 line »", "100 line »"},   // six text columns are left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines from line " + std::to_string(c.top));
    View(NumberedLines(c.lines));
    B().ToggleLineNumbers();
    B().GoToLine(c.top);
    EXPECT_EQ(Shown(1), c.first_row);
    EXPECT_EQ(Shown(6), c.last_row);
    EXPECT_EQ(TextAttr(1, 1), kFrameAttr) << "the numbers in the frame colours";
    // Scrolling one line and back keeps the column right.
    B().ScrollDownOne();
    B().ScrollUpOne();
    EXPECT_EQ(Shown(6), c.last_row);
  }
}

TEST_F(WrapTest, WrappedRowsAreNumberedOnTheirLinesFirstRow) {
  View("short\r\n" + std::string(20, 'w') + "\r\nend\r\n");
  B().ToggleLineNumbers();
  B().ToggleWrap();
  // The number and its blank take two columns, so the 20 letters wrap at eight: 8, 8 and 4.
  // Continuation rows keep those two columns blank.
  EXPECT_EQ(Screen(), (std::vector<std::string>{"1 short", "2 wwwwwwww", "  wwwwwwww", "  wwww",
                                                "3 end", ""}));
  B().ToggleHex();
  EXPECT_EQ(Shown(1).substr(0, 5), "00000") << "hex rows begin with their offset, as ever";
}

}  // namespace
}  // namespace fvx::browser_test
