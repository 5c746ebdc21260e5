// Auto-scroll: the file moves by itself one line per step, at a pace the
// user sets while it runs. Up makes it faster (30 ms less per line, down to
// a pause of 10 ms), Down slower (30 ms more, up to 1010 ms), Space pauses
// until a key, Esc stops. The pace is kept from one run to the next.
#pragma once

#include <cstdint>

#include "toolkit/types.h"

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {

struct ShellState;

// The delay after one key: Up and Down change it, other keys do not.
std::int16_t AdjustAutoScrollDelay(std::int16_t delay, KeyCode key);

// One step: show the blinking "Auto Scroll" label, scroll one line (towards
// the end when forward), repaint the top status line, wait, and act on a
// waiting key.
void AutoScrollStep(ShellState& state, Browser& browser, bool forward);

// Steps until Esc stops them (AutoScrollStop is cleared first).
void RunAutoScroll(ShellState& state, Browser& browser, bool forward);

// After a left click: scroll while the pointer rests in a zone near the top
// (rows 3 to 8) or the bottom (the six rows above the bottom row) of the
// text area, outside the scroll-bar column; towards the end in the lowest
// four rows, towards the start in the others.
void MouseAutoScroll(ShellState& state, Browser& browser);

}  // namespace fvx::shell
