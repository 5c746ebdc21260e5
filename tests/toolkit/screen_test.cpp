// The virtual screen: writes, attributes, the text area, scrolling, saved
// rectangles, the row count, and what reaches the console.
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"
#include "toolkit/keyboard.h"

namespace fvx {
namespace {

using test::ScriptedSession;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

TEST(Screen, WriteAtCutsAtColumn80AndIgnoresRowsOffTheScreen) {
  ScriptedSession s;
  // a lands in column 79 and b in column 80; c would be column 81 and is cut rather than wrapped
  // to row 2.
  WriteAt("abc", 1, 79, 0x1F);
  EXPECT_EQ(s.Row(1), Blanks(78) + "ab");
  EXPECT_EQ(s.AttrAt(1, 79), 0x1F);
  // x falls in column -1 and y in column 0.
  WriteAt("xyz", 2, -1, 0x07);   // starts left of the screen: only z lands
  EXPECT_EQ(s.RowTrimmed(2), "z");
  // Rows 0 and 26 are the nearest misses on either side of 1..25. The loop then shows that neither
  // write strayed onto a row still blank.
  WriteAt("lost", 0, 1, 0x07);
  WriteAt("lost", 26, 1, 0x07);
  for (ScreenRow row = 3; row <= 25; ++row) EXPECT_EQ(s.RowTrimmed(row), "") << row;
}

TEST(Screen, WriteCentredPlacesTheTextInTheMiddle) {
  ScriptedSession s;
  WriteCentred("abcd", 11, 0x07);     // (80 - 4) / 2 + 1 = 39
  EXPECT_EQ(s.RowTrimmed(11), Blanks(38) + "abcd");
  WriteCentred("abc", 12, 0x07);      // (80 - 3) / 2 + 1 = 39
  EXPECT_EQ(s.RowTrimmed(12), Blanks(38) + "abc");
  // The text is ten characters too wide, so the centring sum starts it left of column 1. Both ends
  // are cut and the row is full.
  WriteCentred(std::string(90, 'x'), 13, 0x07);
  EXPECT_EQ(s.Row(13), std::string(80, 'x'));
}

TEST(Screen, GlyphsDecodeAndAttributesStay) {
  ScriptedSession s;
  // These are code page 437 bytes. The arrows sit among the control codes, which must show as
  // glyphs and not act as controls. Six bytes fill columns 1 to 6, so column 7 keeps the default
  // attribute.
  WriteAt("\xDA\xC4\xBF\x18\x19\x10", 5, 1, 0x4F);
  EXPECT_EQ(s.RowTrimmed(5), "┌─┐↑↓►");
  EXPECT_EQ(s.AttrAt(5, 6), 0x4F);
  EXPECT_EQ(s.AttrAt(5, 7), 0x07);
}

TEST(Screen, AttrForPicksTheHalfOfTheDisplay) {
  {
    // The inner block ends the colour session before the monochrome one starts. MonochromeDisplay
    // and AttrFor take no session argument, so two live sessions would leave it unclear which one
    // they answer for.
    ScriptedSession colour;
    EXPECT_FALSE(MonochromeDisplay());
    EXPECT_EQ(AttrFor(ColorPair{0x1E, 0x70}), 0x1E);
  }
  ScriptedConsoleOptions options;
  options.monochrome = true;
  ScriptedSession mono(options);
  EXPECT_TRUE(MonochromeDisplay());
  EXPECT_EQ(AttrFor(ColorPair{0x1E, 0x70}), 0x70);
}

TEST(Screen, ClearTextAreaBlanksOnlyTheAreaInTheCurrentAttribute) {
  ScriptedSession s;
  for (ScreenRow row = 1; row <= 25; ++row) WriteAt(std::string(80, '#'), row, 1, 0x07);
  SetCurrentAttr(0x1F);
  // The order is left, top, right, bottom: columns 3 to 5 of rows 2 and 3. Each of those rows
  // keeps two marks on the left and 75 from column 6 on.
  SetTextArea(3, 2, 5, 3);
  EXPECT_EQ(TextArea(), (Rect{3, 2, 5, 3}));
  ClearTextArea();
  EXPECT_EQ(s.Row(1), std::string(80, '#'));
  EXPECT_EQ(s.Row(2), "##   " + std::string(75, '#'));
  EXPECT_EQ(s.Row(3), "##   " + std::string(75, '#'));
  EXPECT_EQ(s.AttrAt(2, 3), 0x1F);
  EXPECT_EQ(s.AttrAt(2, 6), 0x07);
  EXPECT_EQ(CurrentAttr(), 0x1F);
}

TEST(Screen, ATextAreaThatDoesNotFitIsIgnored) {
  ScriptedSession s;
  // Each call breaks one limit: the right edge passes column 80, the right edge lies left of the
  // left edge, the bottom passes row 25. The full-screen area must survive all three.
  SetTextArea(1, 1, 81, 25);
  SetTextArea(5, 5, 4, 6);
  SetTextArea(1, 1, 80, 26);
  EXPECT_EQ(TextArea(), (Rect{1, 1, 80, 25}));
}

// Each row holds its number, so a wrong move shows as a wrong digit.
void NumberRows(ScreenRow first, ScreenRow last) {
  for (ScreenRow row = first; row <= last; ++row) {
    // Only the last digit is kept, so row 10 holds 0s and row 25 holds 5s. Five columns are
    // written so that tests can scroll a narrower area and still see untouched digits beside it.
    WriteAt(std::string(5, static_cast<char>('0' + row % 10)), row, 1, 0x07);
  }
}

TEST(Screen, ScrollingMovesTheAreaAndBlanksWhatComesFree) {
  struct Case {
    bool up;
    int lines;
    const char* rows_1_to_6;   // column 2 of rows 1..6 after the scroll
    const char* what;
  };
  // Rows 2 to 5 start as 2345. Up one makes them 345 and a blank, down one a blank and 234. Rows 1
  // and 6 lie outside the area and keep their digits in each case.
  const Case cases[] = {
      {true, 1, "1345 6", "up one"},
      {true, 2, "145  6", "up two"},
      {false, 1, "1 2346", "down one"},
      {true, 0, "1    6", "zero lines blank the area"},
      {true, 9, "1    6", "more lines than the area blank it"},
      {false, -1, "123456", "negative: nothing"},
  };
  for (const Case& c : cases) {
    // A fresh session per case, so that one scroll does not start from the result of the last.
    ScriptedSession s;
    NumberRows(1, 6);
    Rect area{2, 2, 4, 5};   // columns 2-4, rows 2-5
    if (c.up) {
      ScrollAreaUp(area, c.lines, 0x70);
    } else {
      ScrollAreaDown(area, c.lines, 0x70);
    }
    std::string column;
    // Index 1 is column 2, the first column inside the area.
    for (ScreenRow row = 1; row <= 6; ++row) column += s.Row(row)[1];
    EXPECT_EQ(column, c.rows_1_to_6) << c.what;
    EXPECT_EQ(s.Row(3).substr(4, 1), "3") << c.what << ": column 5 is outside the area";
  }
}

TEST(Screen, ScrolledInRowsTakeTheGivenAttribute) {
  ScriptedSession s;
  NumberRows(1, 25);
  ScrollAreaUp(Rect{1, 1, 80, 25}, 1, 0x1E);
  EXPECT_EQ(s.RowTrimmed(1), "22222");
  EXPECT_EQ(s.RowTrimmed(25), "");
  // The attribute goes to the freed row alone. Row 24 now holds what was row 25 and brought its
  // own 0x07 along.
  EXPECT_EQ(s.AttrAt(25, 80), 0x1E);
  EXPECT_EQ(s.AttrAt(24, 1), 0x07);
}

TEST(Screen, SavedRectanglesComeBackWhereTheyWere) {
  ScriptedSession s;
  NumberRows(1, 25);
  // Three columns by two rows, hence six cells.
  Rect area{2, 3, 4, 4};
  std::vector<Cell> saved = SaveRect(area);
  ASSERT_EQ(saved.size(), 6u);
  // The overwrite is wider than the saved area on both sides, so the X in column 1 and those in
  // columns 5 and 6 must still be there after the restore.
  WriteAt("XXXXXX", 3, 1, 0x4F);
  WriteAt("XXXXXX", 4, 1, 0x4F);
  RestoreRect(area, saved);
  EXPECT_EQ(s.RowTrimmed(3), "X333XX");
  EXPECT_EQ(s.RowTrimmed(4), "X444XX");
  EXPECT_EQ(s.AttrAt(3, 2), 0x07);
  // A rectangle partly off the screen keeps its shape.
  std::vector<Cell> edge = SaveRect(Rect{79, 25, 81, 26});
  // Columns 79 to 81 by rows 25 and 26 make six cells, though only two are on the screen. Keeping
  // the full count lets the restore walk the same rectangle without slipping out of step.
  EXPECT_EQ(edge.size(), 6u);
  RestoreRect(Rect{79, 25, 81, 26}, edge);
}

TEST(Screen, AShortTerminalGets25RowsWhoseTopIsShown) {
  ScriptedSession s(20);
  EXPECT_EQ(ScreenRows(), 20);
  SetScreenRows(25);
  EXPECT_EQ(ScreenRows(), 25);
  // Changing the row count also resizes the text area, so code that clears or scrolls it reaches
  // the new rows.
  EXPECT_EQ(TextArea(), (Rect{1, 1, 80, 25}));
  WriteAt("bottom", 25, 1, 0x07);
  EXPECT_EQ(s.RowTrimmed(25), "bottom");
  FlushScreen();
  EXPECT_EQ(s.Console().ScreenText().size(), 25u);   // the console clips, not the toolkit
}

TEST(Screen, TheScreenReachesTheConsoleBeforeEveryWait) {
  ScriptedSession s;
  s.Keys({keys::kEnter});
  WriteAt("before the key", 1, 1, 0x07);
  PlaceCursor(4, 7);
  // Hiding the cursor does not lose its place: position and visibility reach the console as
  // separate facts.
  HideCursor();
  // There is no explicit flush here; the wait inside ReadKeyCode has to push the text and cursor
  // out.
  s.Run([] { ReadKeyCode(); });
  const ScriptedConsole& console = s.Console();
  EXPECT_EQ(test::Utf8(console.RowText(1)).substr(0, 14), "before the key");
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorCol(), 7);
  EXPECT_FALSE(console.CursorVisible());
  ShowNormalCursor();
  WriteAt("polled", 2, 1, 0x07);
  EXPECT_FALSE(KeyWaiting());   // a poll that finds nothing pushes the screen too
  EXPECT_TRUE(s.Console().CursorVisible());
  EXPECT_EQ(test::Utf8(s.Console().RowText(2)).substr(0, 6), "polled");
}

}  // namespace
}  // namespace fvx
