// The auto-scroll pace: Up and Down keys against the delay.
#include "shell/auto_scroll.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/types.h"

namespace fvx::shell {
namespace {

// Drives AdjustAutoScrollDelay by feeding each result back in as the next delay, so one list of
// expected values checks the step of 30 and the stop at each end, press by press.
std::vector<int> Walk(std::int16_t delay, KeyCode key, int presses) {
  std::vector<int> seen;
  for (int i = 0; i < presses; ++i) {
    delay = AdjustAutoScrollDelay(delay, key);
    seen.push_back(delay);
  }
  return seen;
}

TEST(AutoScrollDelay, UpReachesMinusTenAndStays) {
  EXPECT_EQ(Walk(200, keys::kUp, 9),
            (std::vector<int>{170, 140, 110, 80, 50, 20, -10, -10, -10}));
}

TEST(AutoScrollDelay, DownStopsAt1010) {
  const std::vector<int> from_fastest = Walk(-10, keys::kDown, 36);
  EXPECT_EQ(from_fastest[0], 20);
  // Index 33 is the 34th press: -10 + 34 * 30 = 1010. The two presses after it must change
  // nothing.
  EXPECT_EQ(from_fastest[33], 1010);
  EXPECT_EQ(from_fastest[35], 1010);
  EXPECT_EQ(Walk(980, keys::kDown, 2), (std::vector<int>{1010, 1010}));
}

TEST(AutoScrollDelay, OtherKeysLeaveIt) {
  for (KeyCode key : {keys::kSpace, keys::kEsc, keys::kPgDn, KeyCode{0x1E61}}) {
    EXPECT_EQ(AdjustAutoScrollDelay(200, key), 200) << std::hex << key;
  }
}

}  // namespace
}  // namespace fvx::shell
