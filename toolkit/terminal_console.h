// The console on a real terminal, through ncursesw.
//
// Set-up, in this order, undone in reverse on every way out: the terminal
// (TerminalDevice: /dev/tty, never a redirected standard input), the
// locale, a check of the terminal's type (unknown types, and types that
// cannot place the cursor, are refused), the signal handlers
// (TerminalSignals), the terminal's program mode with the alternate screen (newterm), raw input
// without echo or newline mapping, the keypad and an Esc delay of 25 ms,
// colours, the mouse (buttons and wheel through ncurses, motion through
// xterm's mode 1003) when the terminal has one.
//
// The screen starts as large as the terminal. A resize is an event for the
// program (the last size of a storm, once), which lays its screen out
// again; a terminal smaller than the minimum screen (80 x 24) shows the
// size notice instead, and the program waits (F10 ends it) until the
// terminal is large enough again. An ending signal, or a terminal that
// hangs up, makes the next wait, delay or poll throw HaltRequest{0}, so the
// program ends through its exit chain as a Halt does.
//
// This is the only file that includes curses; the header keeps it out.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/key_translate.h"
#include "toolkit/term_style.h"

namespace fvx {

class TerminalConsole : public Console {
 public:
  // Takes the terminal; throws std::runtime_error (its text one line for
  // standard error) when there is none or it cannot be used.
  // `program_name` begins the size notice ("FVX needs a terminal ...").
  explicit TerminalConsole(std::string program_name = "This program");
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  ConsoleCaps Caps() const override;
  void Present(const std::vector<Cell>& cells, int rows, int cols,
               ScreenRow cursor_row, ScreenCol cursor_col,
               bool cursor_visible) override;
  std::optional<InputEvent> Poll() override;
  InputEvent Wait() override;
  void Sleep(Milliseconds duration) override;
  Milliseconds Monotonic() override;
  std::tm LocalTime() override;
  void ToneOn(int hz) override;
  void ToneOff() override;
  void Invalidate() override;
  void Suspend() override;
  void Resume() override;
  void EchoAfterRestore(const std::u8string& text) override;

 private:
  struct Impl;
  // Read what the terminal has sent, waiting up to `first_wait` for the
  // first input (0: no wait); decoded events go to `ready_`.
  void ReadInput(Milliseconds first_wait);
  void CheckSignals();
  void WaitUntilFrameFits();

  std::unique_ptr<Impl> impl_;
  KeyDecoder decoder_;
  std::deque<InputEvent> ready_;
};

}  // namespace fvx
