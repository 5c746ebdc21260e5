// The device under the toolkit: cells out, input events in, time and tones.
//
// Two implementations: TerminalConsole (ncursesw, the real terminal) and
// ScriptedConsole (tests: a queue of keys, a virtual clock, a tone log). No
// code above this interface knows which one runs.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/cell.h"
#include "toolkit/types.h"

namespace fvx {

// What arrives from the device.
struct InputEvent {
  // kResize: the terminal's new size, columns in `col` and rows in `row`.
  enum class Kind { kKey, kMouseButton, kMouseMove, kResize };
  Kind kind = Kind::kKey;
  KeyCode key = 0;        // key word; for a button the pseudo key (0xEF00 ...)
  ScreenRow row = 0;      // mouse events: the cell, 1-based
  ScreenCol col = 0;
  char32_t text = 0;      // a typed character: the character itself, else 0
};

struct ConsoleCaps {
  int rows = 25;          // the device's height (the shell makes the screen at least 24)
  int cols = 80;          // its width (the screen is at least 80 wide)
  bool monochrome = false;
  bool mouse = false;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual ConsoleCaps Caps() const = 0;

  // Push the screen to the device; only changed cells need to go out.
  // cursor_row/col are 1-based; a hidden cursor has cursor_visible false.
  virtual void Present(const std::vector<Cell>& cells, int rows, int cols,
                       ScreenRow cursor_row, ScreenCol cursor_col,
                       bool cursor_visible) = 0;

  // An event if one is waiting, without blocking.
  virtual std::optional<InputEvent> Poll() = 0;
  // Block until an event arrives. ScriptedConsole throws ScriptEnd when its
  // queue is empty.
  virtual InputEvent Wait() = 0;

  virtual void Sleep(Milliseconds duration) = 0;
  // Monotonic time, for delays and timeouts.
  virtual Milliseconds Monotonic() = 0;
  // Wall-clock local time, for the status line and the date pictures.
  virtual std::tm LocalTime() = 0;

  virtual void ToneOn(int hz) = 0;
  virtual void ToneOff() = 0;

  // Repaint everything on the next Present (after a child program ran).
  virtual void Invalidate() = 0;
  // Give the terminal back (end of program, before a child program runs) and
  // take it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // After the terminal was given back at the end of the program: repeat a
  // line of the last screen (its row 1) where the user reads it. The
  // terminal writes it to standard output; the scripted console logs it.
  virtual void EchoAfterRestore(const std::u8string& text) { (void)text; }
};

}  // namespace fvx
