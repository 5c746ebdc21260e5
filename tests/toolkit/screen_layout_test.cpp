// Layouts after a resize: windows placed again in the order they were
// shown, each taking the screen under it afresh, and the overlays painted
// over them; taken at a key wait, the last size of many.
#include "toolkit/screen_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/scripted_session.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace fvx {
namespace {

using test::ScriptedSession;

class ScreenLayoutTest : public ::testing::Test {
 protected:
  // A window of 10 x 3, centred on the screen, from row y1.
  std::unique_ptr<Window> Centred(ScreenRow y1) {
    auto window = std::make_unique<Window>(Rect{36, y1, 45, y1 + 2}, colors_, wopt::kClearOnShow,
                                           nullptr, 1);
    window->SetPlacement([y1] {
      const int shift = CentringShift();
      return Rect{36 + shift, y1, 45 + shift, y1 + 2};
    });
    return window;
  }
  // Wait for a key: the layout happens there.
  void WaitForKey() { s_.Run([] { ReadKeyPress(); }); }

  ScriptedSession s_;
  ColorSet colors_ = test::PickColorsForTest();
};

TEST_F(ScreenLayoutTest, WindowsAndOverlaysComeBackAtTheNewSize) {
  const auto paint_base = [] { WriteAt("base", ScreenRows(), 1, 0x07); };
  paint_base();
  const ScreenOverlay base(paint_base);
  std::unique_ptr<Window> lower = Centred(5);
  std::unique_ptr<Window> upper = Centred(6);   // overlaps the lower one
  lower->ShowWindow();
  upper->ShowWindow();

  s_.Resize(81, 24).Resize(300, 60).Resize(120, 30);
  WaitForKey();
  EXPECT_EQ(ScreenCols(), 120);
  EXPECT_EQ(ScreenRows(), 30);
  EXPECT_EQ(lower->X1(), 36 + 20);
  EXPECT_EQ(upper->FrameRect(), (Rect{55, 5, 66, 9}));
  EXPECT_TRUE(s_.Row(30).starts_with("base")) << "the overlay on the new bottom row";
  EXPECT_TRUE(s_.Row(5).starts_with(std::string(54, ' ') + "┌──")) << s_.Dump();

  // Taken down in turn, each gives back the screen as laid out now: no cell
  // of a frame of the old size is left.
  upper->HideWindow();
  lower->HideWindow();
  for (ScreenRow row = 1; row < 30; ++row) {
    EXPECT_EQ(s_.RowTrimmed(row), "") << "row " << row << "\n" << s_.Dump();
  }
  EXPECT_EQ(s_.RowTrimmed(30), "base");
}

TEST_F(ScreenLayoutTest, BelowTheMinimumTheScreenKeepsTheMinimum) {
  s_.Resize(60, 20);
  WaitForKey();
  EXPECT_EQ(ScreenCols(), kMinScreenCols);
  EXPECT_EQ(ScreenRows(), kMinScreenRows);
  s_.Resize(100, 20);
  WaitForKey();
  EXPECT_EQ(ScreenCols(), 100);
  EXPECT_EQ(ScreenRows(), kMinScreenRows);
}

// A walk that checks for Esc under a hold sees the keys, and the resize
// waits for the key wait after it.
TEST_F(ScreenLayoutTest, NoLayoutWhileAHoldLives) {
  s_.Resize(120, 30).Keys({keys::kEsc});
  s_.Run([] {
    {
      const LayoutHold hold;
      ASSERT_TRUE(KeyWaiting());
      EXPECT_EQ(ScreenCols(), kMinScreenCols) << "held";
      EXPECT_EQ(ReadKeyPress().key, keys::kEsc);
      EXPECT_EQ(ScreenCols(), kMinScreenCols);
    }
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(ScreenCols(), 120);
  });
}

}  // namespace
}  // namespace fvx
