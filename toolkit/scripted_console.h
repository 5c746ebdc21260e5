// The console of the tests: a script of input events, a virtual clock, a
// tone log and the last screen presented, readable as text and attributes.
//
// Nothing sleeps: Sleep advances the clock. Events may be held back by a
// pause in the script; waiting for a key then moves the clock on to the
// moment the event is due, as a user who takes that long would.
//
// The script ends when the program waits for a key and no event is left:
// Wait snapshots the screen and throws ScriptEnd, which the test harness
// catches. Polling an empty script returns nothing (the program polls during
// delays), but a program that only polls would spin for ever, so two bounds
// also end the script: `poll_limit` consecutive empty polls with no Sleep
// between them, and more than `idle_limit` of virtual time slept with the
// script empty. While an event is held back by a pause, 1000 consecutive
// empty polls move the clock on to it (a busy loop waiting for a key).
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/console.h"

namespace fvx {

struct ScriptEnd {
  std::string reason;                 // why the script ended
  std::vector<std::u8string> screen;  // the screen as presented, row by row
};

struct ToneRecord {
  int hz = 0;
  Milliseconds start{0};      // the virtual clock at ToneOn
  Milliseconds duration{0};   // the clock at ToneOff minus start
};

struct ScriptedConsoleOptions {
  int rows = 25;
  int cols = 80;
  bool monochrome = false;
  bool mouse = true;
  int poll_limit = 100000;
  Milliseconds idle_limit{60 * 60 * 1000};
  // Called after each Sleep with the clock then: a test's way to change
  // the world (append to a file) at a moment of the program's time.
  std::function<void(Milliseconds now)> after_sleep;
};

class ScriptedConsole : public Console {
 public:
  ScriptedConsole() : ScriptedConsole(ScriptedConsoleOptions{}) {}
  explicit ScriptedConsole(const ScriptedConsoleOptions& options);

  // ---- The script.
  void PushKey(KeyCode key);
  void PushKeys(std::initializer_list<KeyCode> keys);
  // Printable text typed on a US keyboard, one key word per character.
  void PushText(std::string_view text);
  // Text typed on a UTF-8 terminal (any keyboard): each character as the
  // terminal console delivers it (TypedCharEvent).
  void PushTyped(std::u8string_view text);
  void PushClick(KeyCode button, ScreenRow row, ScreenCol col);
  void PushMove(ScreenRow row, ScreenCol col);
  // The terminal becomes `cols` x `rows`.
  void PushResize(int cols, int rows);
  // The events pushed after this come no earlier than `duration` after the
  // event before them was taken (or after the start).
  void PushPause(Milliseconds duration);
  std::size_t EventsLeft() const { return script_.size(); }

  // ---- Clock and local time.
  Milliseconds Now() const { return clock_; }
  void SetLocalTime(const std::tm& time) { local_time_ = time; }

  // ---- What the program did.
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  bool ToneSounding() const { return sounding_.has_value(); }
  std::u8string RowText(ScreenRow row) const;   // as last presented
  std::vector<std::u8string> ScreenText() const;
  Attr AttrAt(ScreenRow row, ScreenCol col) const;
  Cell CellAt(ScreenRow row, ScreenCol col) const;
  ScreenRow CursorRow() const { return cursor_row_; }
  ScreenCol CursorCol() const { return cursor_col_; }
  bool CursorVisible() const { return cursor_visible_; }
  int PresentCount() const { return presents_; }
  int SuspendCount() const { return suspends_; }
  int ResumeCount() const { return resumes_; }
  bool Suspended() const { return suspended_; }
  const std::vector<std::u8string>& Echoed() const { return echoed_; }

  // ---- Console.
  ConsoleCaps Caps() const override;
  void Present(const std::vector<Cell>& cells, int rows, int cols,
               ScreenRow cursor_row, ScreenCol cursor_col,
               bool cursor_visible) override;
  std::optional<InputEvent> Poll() override;
  InputEvent Wait() override;
  void Sleep(Milliseconds duration) override;
  Milliseconds Monotonic() override { return clock_; }
  std::tm LocalTime() override { return local_time_; }
  void ToneOn(int hz) override;
  void ToneOff() override;
  void Invalidate() override { ++invalidations_; }
  void Suspend() override;
  void Resume() override;
  void EchoAfterRestore(const std::u8string& text) override;

 private:
  struct Entry {
    InputEvent event;
    Milliseconds gap{0};   // held until this long after the last take
  };
  static constexpr int kBusyPollsToJump = 1000;
  void Push(InputEvent event);
  bool HeadDue() const;
  InputEvent Take();
  [[noreturn]] void End(const std::string& reason);

  ScriptedConsoleOptions options_;
  std::deque<Entry> script_;
  Milliseconds pending_gap_{0};
  Milliseconds last_take_{0};
  Milliseconds clock_{0};
  Milliseconds idle_{0};
  int empty_polls_ = 0;
  std::tm local_time_{};
  std::vector<ToneRecord> tones_;
  std::optional<ToneRecord> sounding_;
  std::vector<Cell> cells_;
  int rows_ = 0;
  int cols_ = 0;
  ScreenRow cursor_row_ = 1;
  ScreenCol cursor_col_ = 1;
  bool cursor_visible_ = true;
  int presents_ = 0;
  int invalidations_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  bool suspended_ = false;
  std::vector<std::u8string> echoed_;
};

}  // namespace fvx
