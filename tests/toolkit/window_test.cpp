// Framed windows: the screen under them, headers, scroll bars, mouse hits
// and the run protocol.
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/scripted_session.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

using test::ScriptedSession;

// The windows are locals of the tests and go before the fixture's members, so they still have a
// screen to restore and a live keys_ to point to. The lifetime test at the end does without the
// fixture to get the other order.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : keys_({2, 0x1B, 4, 2, 0x0D, 3, 0}, 16, 0) {}

  // Fills the screen with a pattern the windows must give back.
  void PaintBackground() {
    for (ScreenRow row = 1; row <= ScreenRows(); ++row) {
      // Letter and attribute both change with the row, from 'b' on row 1 to 'z' on row 25, so a
      // row given back in the wrong place or colour shows up.
      std::string text(80, static_cast<char>('a' + row % 26));
      WriteAt(text, row, 1, static_cast<Attr>(row));
    }
  }
  std::vector<Cell> WholeScreen() { return SaveRect({1, 1, 80, ScreenRows()}); }
  std::uint8_t Glyph(ScreenRow row, ScreenCol col) { return ReadCell(row, col).ch; }

  ScriptedSession s_;
  ColorSet colors_ = test::PickColorsForTest();
  CommandProcessor keys_;   // Esc 4, Enter 3
};

TEST_F(WindowTest, HidingGivesBackTheScreenInReverseOrder) {
  PaintBackground();
  const std::vector<Cell> before = WholeScreen();
  Window a({3, 3, 12, 5}, colors_, wopt::kClearOnShow, &keys_, 1);
  // The text areas share columns 8 to 12 on rows 4 and 5, so b saves cells that belong to a;
  // hiding b first puts those back before a restores the background.
  Window b({8, 4, 20, 8}, colors_, wopt::kClearOnShow, &keys_, 1);
  a.ShowWindow();
  EXPECT_TRUE(a.IsCurrentWindow());
  // What the screen must return to each time a window above a goes, first b and then c.
  const std::vector<Cell> with_a = WholeScreen();
  EXPECT_NE(with_a, before);
  b.ShowWindow();
  EXPECT_TRUE(b.IsCurrentWindow());
  EXPECT_FALSE(a.IsCurrentWindow());
  b.HideWindow();
  EXPECT_EQ(WholeScreen(), with_a);
  EXPECT_TRUE(a.IsCurrentWindow());
  {
    Window c({30, 10, 40, 12}, colors_, 0, &keys_, 1);
    c.ShowWindow();
  }  // the destructor hides a shown window
  EXPECT_EQ(WholeScreen(), with_a);
  a.HideWindow();
  EXPECT_EQ(WholeScreen(), before);
  EXPECT_FALSE(a.IsCurrentWindow());
}

TEST_F(WindowTest, FrameAndHeadersAtTheSixPositions) {
  // The rectangle is the text area, 10 x 2; the frame lies one cell outside it, on columns 2 to 13
  // and rows 2 to 5.
  Window w({3, 3, 12, 4}, colors_, wopt::kClearOnShow, &keys_, 1);
  const char* texts[] = {"TL", "TC", "TR", "BL", "BC", "BR"};
  for (int pos = 2; pos <= 7; ++pos) {
    // The number returned counts the headers from 0 in the order they were added; SetHeaderText
    // takes it to name the one to change.
    EXPECT_EQ(w.AddFrameHeader(texts[pos - 2], static_cast<HeaderPos>(pos)), pos - 2);
  }
  // A position past the six is refused with -1 and adds no header: the frame below shows no "x".
  EXPECT_EQ(w.AddFrameHeader("x", static_cast<HeaderPos>(8)), -1);
  w.ShowWindow();
  // Of the 12 characters the 10 that fit are written, and the frame's right side stays whole.
  w.WriteInWindow("hello, world", 1, 1, 0x1F);   // cut at the right edge
  EXPECT_EQ(s_.Rows(2, 5), (std::vector<std::string>{
      " ┌TL──TC──TR┐" + std::string(67, ' '),
      " │hello, wor│" + std::string(67, ' '),
      " │          │" + std::string(67, ' '),
      " └BL──BC──BR┘" + std::string(67, ' ')}));
  EXPECT_EQ(s_.AttrAt(2, 3), 0x1F) << "header colour";
  EXPECT_EQ(s_.AttrAt(4, 5), 0x1F) << "text colour";

  // Headers at one position stand side by side; too long a text is cut.
  w.SetHeaderText(1, "centre");
  // The window is already shown, so each of these changes has to reach the screen without another
  // ShowWindow.
  w.AddFrameHeader("+", HeaderPos::kBottomRight);
  // The bottom edge has 10 cells and "BC" stands on the fifth and sixth, which leaves four for
  // this text: "a lo".
  w.SetHeaderText(3, "a long left header");
  EXPECT_EQ(s_.RowTrimmed(2), " ┌TLcentreTR┐");
  EXPECT_EQ(s_.RowTrimmed(5), " └a loBC BR+┘");
}

TEST_F(WindowTest, MoreHeaderShowsOnlyThePiecesThatHaveMore) {
  Window w({3, 3, 40, 4}, colors_, 0, &keys_, 1);
  // Each piece gives its place in the text, counted from 1, and what stands there: the first for
  // more behind, the second for more ahead, the third only when both hold. Pieces not shown become
  // blanks, so the header keeps its width.
  const int keys = w.AddMoreHeader(" PgUp/PgDn for more ", HeaderPos::kBottomRight,
                                   {2, "PgUp"}, {7, "PgDn"}, {6, "/"});
  // The bars only hold the places of the two arrow glyphs; the third piece is empty as nothing
  // separates them.
  const int arrows = w.AddMoreHeader(" || for more ", HeaderPos::kBottomLeft,
                                     {2, "\x18"}, {3, "\x19"}, {});
  struct Case {
    bool back, forward;
    const char* keys;
    const char* arrows;
  };
  const Case cases[] = {
      {false, false, "           for more ", "    for more "},
      {true, false, " PgUp      for more ", " \x18  for more "},
      {false, true, "      PgDn for more ", "  \x19 for more "},
      {true, true, " PgUp/PgDn for more ", " \x18\x19 for more "},
  };
  for (const Case& c : cases) {
    w.SetMoreState(keys, c.back, c.forward);
    w.SetMoreState(arrows, c.back, c.forward);
    EXPECT_EQ(w.HeaderShown(keys), c.keys) << c.back << c.forward;
    EXPECT_EQ(w.HeaderShown(arrows), c.arrows) << c.back << c.forward;
  }
  w.ShowWindow();
  // The last case left both directions on. The headers take 13 and 20 of the 38 cells between the
  // corners, which leaves five of frame line.
  EXPECT_EQ(s_.RowTrimmed(5), " └ ↑↓ for more ───── PgUp/PgDn for more ┘");
}

TEST_F(WindowTest, SliderIsPlacedByValueAndClicksGiveValuesBack) {
  // Frame 2..13 both ways; the right bar runs rows 3..12: arrows at 3 and
  // 12, track rows 4..11 for the values 0..700.
  Window w({3, 3, 12, 12}, colors_, 0, &keys_, 1);
  w.AddFrameScrollBar(BarSide::kRight, 0, 700);
  w.AddFrameScrollBar(BarSide::kTop, 0, 10);
  w.ShowWindow();
  EXPECT_EQ(Glyph(3, 13), 0x18);
  EXPECT_EQ(Glyph(12, 13), 0x19);
  EXPECT_EQ(Glyph(2, 3), 0x1B);
  EXPECT_EQ(Glyph(2, 12), 0x1A);
  EXPECT_EQ(s_.AttrAt(3, 13), 0x1E);

  struct Case { std::int32_t value; ScreenRow row; };
  // Eight track cells make seven steps of 100. The nearest cell wins: 349 is 3.49 steps and goes
  // to row 7, 350 is 3.5 and goes up to row 8. Values outside the range stop at the ends.
  const Case placements[] = {{0, 4}, {100, 5}, {349, 7}, {350, 8}, {700, 11},
                             {-5, 4}, {99999, 11}};
  for (const Case& c : placements) {
    w.SetSlider(BarSide::kRight, c.value);
    for (ScreenRow row = 4; row <= 11; ++row) {
      // The whole track is looked at, so a slider left behind at its former cell fails as well.
      EXPECT_EQ(Glyph(row, 13), row == c.row ? 0xB2 : 0xB0)
          << "value " << c.value << " row " << row;
    }
  }

  EXPECT_EQ(w.EvaluateMouse(3, 13).part, MouseHit::BarPart::kArrowBack);
  EXPECT_EQ(w.EvaluateMouse(12, 13).part, MouseHit::BarPart::kArrowForward);
  EXPECT_EQ(w.EvaluateMouse(2, 12).part, MouseHit::BarPart::kArrowForward);
  EXPECT_EQ(w.EvaluateMouse(2, 12).side, BarSide::kTop);
  for (ScreenRow row = 4; row <= 11; ++row) {
    MouseHit hit = w.EvaluateMouse(row, 13);
    ASSERT_EQ(hit.part, MouseHit::BarPart::kBar) << row;
    EXPECT_EQ(hit.side, BarSide::kRight);
    EXPECT_EQ(hit.where, MouseHit::Where::kFrame);
    // A click gives the value of its cell's step, so row 4 gives 0, row 5 gives 100 and row 11 the
    // full 700.
    EXPECT_EQ(hit.value, (row - 4) * 100) << row;
    w.SetSlider(BarSide::kRight, hit.value);
    EXPECT_EQ(Glyph(row, 13), 0xB2) << "the slider lands where the click was, row " << row;
  }
}

TEST_F(WindowTest, BarReachingTheCornerAndTheWholeValueRange) {
  // The Browser's layout: frame over columns 1..80 and rows 2..24, text area
  // sharing the frame's left column and bottom row.
  Window w({1, 3, 79, 24}, colors_, 0, &keys_, 1);
  w.SetFrameRect({1, 2, 80, 24});
  w.AddFrameScrollBar(BarSide::kRight, 0, 2147483647);
  // The two numbers are the distances from the frame's ends: 1 from row 2 starts the bar on row 3,
  // 0 from row 24 ends it in the corner.
  w.SetScrollBarSpan(BarSide::kRight, 1, 0);
  w.ShowWindow();
  EXPECT_EQ(Glyph(3, 80), 0x18);
  EXPECT_EQ(Glyph(24, 80), 0x19) << "the bar reaches the bottom corner";
  EXPECT_EQ(Glyph(24, 1), ' ') << "no frame over the text area";
  EXPECT_EQ(w.EvaluateMouse(4, 80).value, 0);
  // Cell 19 of 19 must give the top value exactly, though 19 times 2147483647 is more than 32 bits
  // hold.
  EXPECT_EQ(w.EvaluateMouse(23, 80).value, 2147483647);
  w.SetSlider(BarSide::kRight, 2147483647);
  EXPECT_EQ(Glyph(23, 80), 0xB2);
}

// File positions past 2^31, 2^32 and 2^33 and up to the largest: the
// mapping to cells and back neither overflows nor loses the ends.
TEST_F(WindowTest, ABarMapsSixtyFourBitValues) {
  Window w({1, 3, 79, 24}, colors_, 0, &keys_, 1);
  w.SetFrameRect({1, 2, 80, 24});
  w.AddFrameScrollBar(BarSide::kRight, 0, 1);
  w.SetScrollBarSpan(BarSide::kRight, 1, 0);
  w.ShowWindow();
  // Track rows 4..23: 20 cells for the values 0..high.
  for (const std::int64_t high : {std::int64_t{1} << 31, std::int64_t{1} << 32,
                                  (std::int64_t{1} << 33) + 12345,
                                  std::numeric_limits<std::int64_t>::max()}) {
    SCOPED_TRACE(high);
    w.SetScrollBarRange(BarSide::kRight, 0, high);
    EXPECT_EQ(w.EvaluateMouse(4, 80).value, 0);
    EXPECT_EQ(w.EvaluateMouse(23, 80).value, high);
    // Row 14 is cell 10 of 0 to 19, so its value is about 10/19 of high, a little over half.
    const std::int64_t middle = w.EvaluateMouse(14, 80).value;
    EXPECT_GT(middle, high / 2);
    // Dividing first keeps this in range: three times the largest 64-bit value would overflow.
    EXPECT_LT(middle, high / 4 * 3);
    const struct {
      std::int64_t value;
      // high - 1 must round to the last cell, and the value a click on row 14 gave must lead back
      // to row 14.
      ScreenRow row;
    } cases[] = {{0, 4}, {high, 23}, {high - 1, 23}, {middle, 14}};
    for (const auto& c : cases) {
      w.SetSlider(BarSide::kRight, c.value);
      EXPECT_EQ(Glyph(c.row, 80), 0xB2) << "value " << c.value;
    }
  }
}

TEST_F(WindowTest, MouseHitsTellTextFrameBetweenAndOutside) {
  Window w({4, 4, 10, 8}, colors_, 0, &keys_, 1);
  // The frame stands two cells off the text area, so columns 3 and 11 and rows 3 and 9 belong to
  // neither.
  w.SetFrameRect({2, 2, 12, 10});
  struct Case { ScreenRow row; ScreenCol col; MouseHit::Where where; };
  const Case cases[] = {
      {4, 4, MouseHit::Where::kTextArea}, {8, 10, MouseHit::Where::kTextArea},
      {2, 2, MouseHit::Where::kFrame},    {6, 12, MouseHit::Where::kFrame},
      {3, 5, MouseHit::Where::kBetween},  {9, 11, MouseHit::Where::kBetween},
      {1, 1, MouseHit::Where::kOutside},  {6, 13, MouseHit::Where::kOutside},
  };
  for (const Case& c : cases) {
    // The window is never shown: hits are worked out from its rectangles alone.
    MouseHit hit = w.EvaluateMouse(c.row, c.col);
    EXPECT_EQ(hit.where, c.where) << c.row << "," << c.col;
    EXPECT_EQ(hit.part, MouseHit::BarPart::kNone);
  }
}

TEST_F(WindowTest, RunWindowReturnsAtOnceWhileAStatusStands) {
  Window w({3, 3, 12, 5}, colors_, 0, &keys_, 1);
  std::vector<StatusCode> handled;
  w.SetErrorHandler([&](int unit, StatusCode& code, const std::string&) {
    // The unit is the number given last to the window's constructor.
    EXPECT_EQ(unit, 1);
    handled.push_back(code);
  });
  w.ReportError(2, "Unable to open file");
  // This Esc serves both runs: the first must leave it unread, the second needs it to end.
  s_.Keys({keys::kEsc});
  s_.Run([&] { w.RunWindow(); });
  EXPECT_EQ(w.LastCommand(), cmdError);
  EXPECT_FALSE(w.IsShown());
  EXPECT_EQ(s_.Console().EventsLeft(), 1u) << "no key was read";
  EXPECT_EQ(handled, std::vector<StatusCode>{2});

  // Taking the status also clears it; until then RunWindow would keep returning with cmdError.
  EXPECT_EQ(w.TakeStatus(), 2);
  auto end = s_.Run([&] { w.RunWindow(); });
  EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << test::Describe(end);
  EXPECT_EQ(w.LastCommand(), cmdQuit);
  // Returning from the run does not hide the window; that is left to the caller or the destructor.
  EXPECT_TRUE(w.IsShown());
}

TEST(WindowLifetimeTest, ShownWindowMayOutliveTheSession) {
  CommandProcessor keys({0}, 4, 0);
  // Both are held by pointer so that the test sets the order of their ends: the session first,
  // while the window is still shown.
  auto session = std::make_unique<ScriptedSession>();
  auto window = std::make_unique<Window>(Rect{3, 3, 12, 5}, test::PickColorsForTest(), 0,
                                         &keys, 1);
  window->ShowWindow();
  session.reset();
  window.reset();   // hides without a screen to restore
  // Getting here without a crash is the whole result.
  SUCCEED();
}

}  // namespace
}  // namespace fvx
