// The console on a real terminal, through ncursesw.
//
// Set-up, in this order, undone in reverse on every way out: the locale,
// the terminal's program mode with the alternate screen (newterm), raw input
// without echo or newline mapping, the keypad and an Esc delay of 25 ms,
// colours, the mouse (buttons through ncurses, motion through xterm's mode
// 1003) when the terminal has one. SIGTERM, SIGHUP and SIGINT only set a
// flag: the next wait, delay or poll throws HaltRequest{0}, so the program
// ends through its exit chain as a Halt does. A crash (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) gives the terminal back and re-raises.
//
// This is the only file that includes curses; the header keeps it out.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/key_translate.h"
#include "toolkit/term_style.h"

namespace fvx {

class TerminalConsole : public Console {
 public:
  // Takes the terminal; throws std::runtime_error when there is none.
  TerminalConsole();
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
  void ThrowIfHaltRequested();

  std::unique_ptr<Impl> impl_;
  KeyDecoder decoder_;
  std::deque<InputEvent> ready_;
};

}  // namespace fvx
