// The scripted console: see scripted_console.h.
#include "toolkit/scripted_console.h"

#include "toolkit/key_translate.h"
#include "toolkit/scan_codes.h"
#include "toolkit/utf8.h"

namespace fvx {

ScriptedConsole::ScriptedConsole(const ScriptedConsoleOptions& options)
    : options_(options) {
  // Saturday 7 March 1992, 21:05:00: a fixed local time unless a test sets one.
  local_time_.tm_year = 92;
  // Months count from 0 here and years from 1900, so 2 is March and 92 is 1992.
  local_time_.tm_mon = 2;
  local_time_.tm_mday = 7;
  local_time_.tm_hour = 21;
  local_time_.tm_min = 5;
  local_time_.tm_sec = 0;
  local_time_.tm_wday = 6;
}

// The gap collected by PushPause goes to this event alone. Events pushed after it carry a gap of 0
// and are due as soon as the one before them is taken.
void ScriptedConsole::Push(InputEvent event) {
  script_.push_back(Entry{event, pending_gap_});
  pending_gap_ = Milliseconds{0};
}

void ScriptedConsole::PushKey(KeyCode key) {
  Push(InputEvent{InputEvent::Kind::kKey, key, 0, 0});
}

void ScriptedConsole::PushKeys(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) PushKey(key);
}

void ScriptedConsole::PushText(std::string_view text) {
  for (char ch : text) PushKey(KeyForChar(static_cast<std::uint8_t>(ch)));
}

void ScriptedConsole::PushTyped(std::u8string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    // Each pass moves on by at least one byte, so malformed input cannot stall the loop. A
    // character for which TypedCharEvent gives nothing is passed over.
    const Utf8Char decoded = DecodeUtf8(bytes + i, text.size() - i);
    if (decoded.length == 0) {
      ++i;   // not text: nothing a terminal would deliver
      continue;
    }
    if (std::optional<InputEvent> event = TypedCharEvent(decoded.ch)) Push(*event);
    i += static_cast<std::size_t>(decoded.length);
  }
}

void ScriptedConsole::PushClick(KeyCode button, ScreenRow row, ScreenCol col) {
  Push(InputEvent{InputEvent::Kind::kMouseButton, button, row, col});
}

void ScriptedConsole::PushMove(ScreenRow row, ScreenCol col) {
  Push(InputEvent{InputEvent::Kind::kMouseMove, 0, row, col});
}

// The event carries rows before columns, the reverse of the parameters: PushResize(100, 40) stores
// row 40, column 100.
void ScriptedConsole::PushResize(int cols, int rows) {
  Push(InputEvent{InputEvent::Kind::kResize, 0, rows, cols});
}

// Pauses in a row add up: 200 ms and then 300 ms hold the next event for 500 ms.
void ScriptedConsole::PushPause(Milliseconds duration) {
  pending_gap_ += duration;
}

// The gap runs from the last take, not from the push. With a take at 1000 ms and a gap of 500, the
// head is due from 1500 on.
bool ScriptedConsole::HeadDue() const {
  return !script_.empty() && clock_ >= last_take_ + script_.front().gap;
}

// The script must not be empty. Taking an event restarts both bounds that could end the script and
// sets the moment from which the next gap is measured.
InputEvent ScriptedConsole::Take() {
  InputEvent event = script_.front().event;
  script_.pop_front();
  last_take_ = clock_;
  empty_polls_ = 0;
  idle_ = Milliseconds{0};
  return event;
}

void ScriptedConsole::End(const std::string& reason) {
  throw ScriptEnd{reason, ScreenText()};
}

ConsoleCaps ScriptedConsole::Caps() const {
  return ConsoleCaps{options_.rows, options_.cols, options_.monochrome, options_.mouse};
}

void ScriptedConsole::Present(const std::vector<Cell>& cells, int rows,
                              int cols, ScreenRow cursor_row,
                              ScreenCol cursor_col, bool cursor_visible) {
  // Counted even while suspended, although such a frame is then dropped and the reading methods
  // keep showing the earlier one.
  ++presents_;
  if (suspended_) return;   // the terminal belongs to someone else
  cells_ = cells;
  rows_ = rows;
  cols_ = cols;
  cursor_row_ = cursor_row;
  cursor_col_ = cursor_col;
  cursor_visible_ = cursor_visible;
}

std::optional<InputEvent> ScriptedConsole::Poll() {
  if (HeadDue()) return Take();
  ++empty_polls_;
  // A program that spins on polls while an event is held back would see it
  // come in real time; give it the event after a while instead of ending.
  if (!script_.empty() && empty_polls_ >= kBusyPollsToJump) {
    // The clock jumps to exactly the due moment, so the program sees the time it would have seen
    // by sleeping until then.
    clock_ = last_take_ + script_.front().gap;
    return Take();
  }
  // The limit itself is still allowed: with 100000, the 100001st empty poll in a row ends the
  // script.
  if (empty_polls_ > options_.poll_limit) {
    End("the program polled an empty script without pause");
  }
  return std::nullopt;
}

InputEvent ScriptedConsole::Wait() {
  // End throws, so front() below is not reached with an empty script.
  if (script_.empty()) End("the program waits for a key; the script is done");
  Milliseconds due = last_take_ + script_.front().gap;
  // The clock only moves forward; if the program has already slept past the due moment, the event
  // comes at the present time.
  if (clock_ < due) clock_ = due;   // the user took that long
  return Take();
}

void ScriptedConsole::Sleep(Milliseconds duration) {
  clock_ += duration;
  // A loop that polls and sleeps therefore never reaches the poll limit; idle_limit bounds it
  // instead, since idle_ grows over successive sleeps until an event is taken.
  empty_polls_ = 0;
  if (script_.empty()) {
    idle_ += duration;
    if (idle_ > options_.idle_limit) {
      End("the program kept waiting on an empty script");
    }
  }
  // Runs after the idle check, so the sleep that ends the script does not call it.
  if (options_.after_sleep) options_.after_sleep(clock_);
}

void ScriptedConsole::ToneOn(int hz) {
  // Closes the earlier tone at this moment, so a change of pitch without ToneOff logs two tones
  // end to end.
  if (sounding_) ToneOff();
  sounding_ = ToneRecord{hz, clock_, Milliseconds{0}};
}

void ScriptedConsole::ToneOff() {
  if (!sounding_) return;
  sounding_->duration = clock_ - sounding_->start;
  // A tone enters the log only here, so one still sounding is missing from Tones().
  tones_.push_back(*sounding_);
  sounding_.reset();
}

void ScriptedConsole::Suspend() {
  ++suspends_;
  suspended_ = true;
}

void ScriptedConsole::Resume() {
  ++resumes_;
  suspended_ = false;
}

void ScriptedConsole::EchoAfterRestore(const std::u8string& text) {
  echoed_.push_back(text);
}

Cell ScriptedConsole::CellAt(ScreenRow row, ScreenCol col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return Cell{};
  // Rows and columns count from 1: on 80 columns, row 2, column 3 is index 82. Before the first
  // frame rows_ is 0, so the check above turns every position away.
  return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

Attr ScriptedConsole::AttrAt(ScreenRow row, ScreenCol col) const {
  return CellAt(row, col).attr;
}

std::u8string ScriptedConsole::RowText(ScreenRow row) const {
  if (row < 1 || row > rows_) return {};
  return CellsText(&cells_[static_cast<std::size_t>((row - 1) * cols_)], cols_);
}

std::vector<std::u8string> ScriptedConsole::ScreenText() const {
  std::vector<std::u8string> rows;
  for (ScreenRow row = 1; row <= rows_; ++row) rows.push_back(RowText(row));
  return rows;
}

}  // namespace fvx
