// Markers and the line block: set from the top row, shown on the screen,
// jumped back to.
#include <gtest/gtest.h>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

// Attributes of TestColors.
constexpr Attr kText = 0x10, kBlock = 0x1F, kMarker = 0x20;

class MarksTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
    View(NumberedLines(100));
  }
  // The position of line n of NumberedLines.
  static FilePos LineStart(int n) {
    return static_cast<FilePos>(NumberedLines(n - 1).size());
  }
};

TEST_F(MarksTest, AMarkerKeyTogglesOnTheSameTopLine) {
  B().GoToLine(40);
  B().ToggleMarker(2);
  EXPECT_EQ(F().markers[2], (PositionMark{LineStart(40), 40}));
  B().ToggleMarker(2);
  EXPECT_EQ(F().markers[2].pos, -1) << "set twice on one line removes it";
  EXPECT_EQ(TextRowTrimmed(1), "line 40");

  // On another line the key moves the marker rather than removing it.
  B().ToggleMarker(2);
  B().GoToLine(41);
  B().ToggleMarker(2);
  EXPECT_EQ(F().markers[2], (PositionMark{LineStart(41), 41}));

  B().ToggleMarker(10);  // beyond the ten: nothing
  B().ToggleMarker(-1);
  EXPECT_EQ(TextRowTrimmed(1), "2ine 41");
}

TEST_F(MarksTest, TheDigitShowsOnItsRowWheneverItIsOnScreen) {
  B().GoToLine(40);
  B().ToggleMarker(3);
  struct Case {
    int top;
    int row;   // where line 40 shows; 0 = off screen
  } cases[] = {{40, 1}, {30, 11}, {19, 22}, {18, 0}, {41, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("top line " + std::to_string(c.top));
    B().GoToLine(static_cast<LineNumber>(c.top));
    for (int row = 1; row <= 22; ++row) {
      const bool marked = row == c.row;
      EXPECT_EQ(TextRow(row)[0], marked ? '3' : 'l') << "row " << row;
      EXPECT_EQ(TextAttr(row, 1), marked ? kMarker : kText) << "row " << row;
      EXPECT_EQ(TextAttr(row, 2), kText) << "row " << row;
    }
  }
}

TEST_F(MarksTest, TwoMarkersOnOneLineShowTheHigher) {
  B().GoToLine(7);
  B().ToggleMarker(1);
  B().ToggleMarker(8);
  EXPECT_EQ(TextRowTrimmed(1), "8ine 7");
  B().ToggleMarker(8);
  EXPECT_EQ(TextRowTrimmed(1), "1ine 7");
}

TEST_F(MarksTest, NoMarkerAtOrPastTheLastByte) {
  B().EndOfFile(true);  // the empty view after the last byte
  ASSERT_GT(B().TopPos(), B().LastPos());
  B().ToggleMarker(0);
  EXPECT_EQ(F().markers[0].pos, -1);

  // A last line of one byte starts at LastPos: no marker there either.
  View(NumberedLines(3) + "x");
  B().GoToLine(4);
  ASSERT_EQ(B().TopPos(), B().LastPos());
  B().ToggleMarker(0);
  EXPECT_EQ(F().markers[0].pos, -1);
  B().GoToLine(3);
  B().ToggleMarker(0);
  EXPECT_EQ(F().markers[0], (PositionMark{LineStart(3), 3}));
}

TEST_F(MarksTest, JumpingToAMarkerPutsItsLineOnTop) {
  B().GoToLine(60);
  B().ToggleMarker(9);
  B().TopOfFile();
  B().JumpToMarker(9);
  EXPECT_EQ(B().TopLine(), 60);
  EXPECT_EQ(B().TopPos(), LineStart(60));
  EXPECT_EQ(TextRowTrimmed(1), "9ine 60");

  // Unset markers and numbers beyond nine leave the view alone.
  B().TopOfFile();
  for (int n : {0, 5, 10}) B().JumpToMarker(n);
  EXPECT_EQ(B().TopLine(), 1);
}

TEST_F(MarksTest, ABlockBegunAndEndedOnOneLineHoldsThatLine) {
  B().GoToLine(5);
  B().MarkBlockLine(F().block_begin, false);
  B().MarkBlockLine(F().block_end, true);
  EXPECT_EQ(F().block_begin, (PositionMark{LineStart(5), 5}));
  EXPECT_EQ(F().block_end, (PositionMark{LineStart(6), 6}));
  EXPECT_EQ(TextAttr(1), kBlock);
  EXPECT_EQ(TextAttr(1, 79), kBlock) << "the whole row";
  EXPECT_EQ(TextAttr(2), kText);

  // Ending it on a later top line takes that line in too.
  B().GoToLine(8);
  B().MarkBlockLine(F().block_end, true);
  B().GoToLine(3);
  const Attr expected[] = {kText, kText, kBlock, kBlock, kBlock, kBlock, kText};
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(TextAttr(row), expected[row - 1]) << "row " << row;
}

TEST_F(MarksTest, ABlockToTheScreensEndCoversDownToTheBottomRow) {
  B().GoToLine(5);
  B().MarkBlockLine(F().block_begin, false);
  B().MarkBlockToScreenEnd(F().block_end);
  EXPECT_EQ(F().block_end, (PositionMark{LineStart(27), 27}));  // after line 26, the bottom row
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(TextAttr(row), kBlock) << "row " << row;
  B().ScrollDownOne();
  EXPECT_EQ(TextAttr(22), kText) << "line 27 is past the block";

  // Near the end the walk stops at the file's end: the block ends after the
  // last byte, on the line after the last.
  B().GoToLine(90);
  B().MarkBlockToScreenEnd(F().block_end);
  EXPECT_EQ(F().block_end, (PositionMark{B().LastPos() + 1, 101}));

  // With the view after the end, the end is the top row itself.
  B().EndOfFile(true);
  const PositionMark top{B().TopPos(), B().TopLine()};
  B().MarkBlockToScreenEnd(F().block_end);
  EXPECT_EQ(F().block_end, top);
}

TEST_F(MarksTest, TheBlockHidesShowsAndItsEndsAreJumpedTo) {
  B().GoToLine(10);
  B().MarkBlockLine(F().block_begin, false);
  B().GoToLine(20);
  B().MarkBlockLine(F().block_end, true);

  B().JumpToBlockMark(F().block_begin);
  EXPECT_EQ(B().TopLine(), 10);
  EXPECT_EQ(TextAttr(1), kBlock);
  B().ToggleBlock();
  EXPECT_EQ(TextAttr(1), kText);
  B().ToggleBlock();
  EXPECT_EQ(TextAttr(1), kBlock);

  B().JumpToBlockMark(F().block_end);
  EXPECT_EQ(B().TopLine(), 21);
  EXPECT_EQ(B().TopPos(), LineStart(21));

  // An unset mark (line 0), as after opening a file, does not move the view.
  View(NumberedLines(100));
  B().GoToLine(50);
  B().JumpToBlockMark(F().block_begin);
  B().JumpToBlockMark(F().block_end);
  EXPECT_EQ(B().TopLine(), 50);
}

TEST_F(MarksTest, HexDisplayMarksRows) {
  B().ToggleHex();
  B().GoToLine(3);  // row 3: position 32
  B().ToggleMarker(4);
  B().MarkBlockLine(F().block_begin, false);
  B().MarkBlockLine(F().block_end, true);
  EXPECT_EQ(F().markers[4], (PositionMark{32, 3}));
  EXPECT_EQ(F().block_begin, (PositionMark{32, 3}));
  EXPECT_EQ(F().block_end, (PositionMark{48, 4}));
  EXPECT_EQ(TextRow(1).substr(0, 6), "400020");
  EXPECT_EQ(TextAttr(1, 2), kBlock);
  EXPECT_EQ(TextAttr(2, 2), kText);
}

}  // namespace
}  // namespace fvx::browser_test
