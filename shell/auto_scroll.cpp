// Auto-scroll steps. Each step repaints the top status line itself: the
// steps run outside the Browser's command loop, whose status hook would
// otherwise show the line the scrolling began on until it ends. The pause
// after Space waits for a key without taking
// it, so the step after the pause scrolls once more and then acts on that
// key like any other key typed while scrolling.
#include "shell/auto_scroll.h"

#include <cstdlib>

#include "browser/browser.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

namespace {

constexpr std::int16_t kDelayStep = 30;
constexpr std::int16_t kFastest = 10;   // Up only while the delay is above
constexpr std::int16_t kSlowest = 1000; // Down only while the delay is below
constexpr ScreenCol kLabelCol = 55;
constexpr Attr kBlink = 0x80;

}  // namespace

std::int16_t AdjustAutoScrollDelay(std::int16_t delay, KeyCode key) {
  if (key == keys::kUp && delay > kFastest) {
    return static_cast<std::int16_t>(delay - kDelayStep);
  }
  if (key == keys::kDown && delay < kSlowest) {
    return static_cast<std::int16_t>(delay + kDelayStep);
  }
  return delay;
}

void AutoScrollStep(ShellState& state, Browser& browser, bool forward) {
  WriteAt(kAutoScrollLabel, ScreenRows(), kLabelCol,
          static_cast<Attr>(AttrFor(state.StatusColors) | kBlink));
  if (forward) {
    browser.ScrollDownOne();
  } else {
    browser.ScrollUpOne();
  }
  // The top line follows the view: "Line:" counts with the text.
  DrawTopStatusLine(state, browser);
  WaitMs(Milliseconds(std::abs(state.AutoScrollDelay)));
  if (!KeyWaiting()) return;
  const KeyCode key = ReadKeyCode();
  if (key == keys::kSpace) {
    UnreadKey(ReadKeyPress());
  } else if (key == keys::kEsc) {
    if (state.MouseEnabled) MoveMouseTo(ScreenCols() / 2, ScreenRows() / 2);
    state.AutoScrollStop = true;
  } else {
    state.AutoScrollDelay = AdjustAutoScrollDelay(state.AutoScrollDelay, key);
  }
}

void RunAutoScroll(ShellState& state, Browser& browser, bool forward) {
  state.AutoScrollStop = false;
  while (!state.AutoScrollStop) AutoScrollStep(state, browser, forward);
}

void MouseAutoScroll(ShellState& state, Browser& browser) {
  const int rows = ScreenRows();
  const int cols = ScreenCols();   // the last column holds the scroll bar
  auto in_zone = [rows, cols] {
    const ScreenRow y = MouseRow();
    const ScreenCol x = MouseColumn();
    return ((rows - 7 < y && y < rows) || (2 < y && y < 9)) && x < cols;
  };
  while (in_zone()) {
    AutoScrollStep(state, browser, MouseRow() > rows - 5);
  }
}

}  // namespace fvx::shell
