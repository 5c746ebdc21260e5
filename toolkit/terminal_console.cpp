// The terminal console over ncursesw: see terminal_console.h.
//
// Output: Present keeps the frame it was given and draws only the cells
// that changed since the last one sent (a row with a wide character in it,
// whole); ncurses then sends the least it
// can. The kept frame is what a return from a stop repaints at once. A
// resize goes to the program as an event, which lays its screen out at the
// new size and presents it; until then the old frame is drawn as far as
// the terminal holds it. While the terminal is smaller than the minimum
// screen, the size notice stands in its place.
// Input: everything ncurses delivers goes through KeyDecoder, which holds
// all translation; this file only turns ncurses' types into TermInput.
// Waiting polls the terminal in slices of 100 ms, so that a signal's flag
// and a hang-up are seen soon.
#include "toolkit/terminal_console.h"

// Before curses, whose term.h defines `lines` and `columns` as macros.
#include "toolkit/screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <term.h>   // setupterm, del_curterm: the type check; its capability macros are not used
#include <wchar.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "toolkit/exit.h"
#include "toolkit/glyphs.h"
#include "toolkit/size_notice.h"
#include "toolkit/terminal_device.h"
#include "toolkit/terminal_signals.h"

namespace fvx {

namespace {

constexpr Milliseconds kWaitSlice{100};
constexpr int kEscDelayMs = 25;
constexpr KeyCode kF10 = 0x4400;   // ends the program while the terminal is too small
constexpr const char* kMotionOn = "\x1b[?1003h";
constexpr const char* kMotionOff = "\x1b[?1003l";
// Every xterm mouse mode ncurses or this console may have turned on.
constexpr const char* kAllMouseOff = "\x1b[?1003l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Key codes for the sequences this console defines itself (far above the
// codes ncurses gives its own and terminfo's extended keys).
constexpr int kFirstOwnKeyCode = 0x2000;

// A terminfo string capability without its padding ("$<5>"); empty when
// the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// Refuse a terminal type that terminfo does not know or that cannot place
// the cursor (TERM=dumb would get every row drawn on the last line).
void CheckTerminalType(int fd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw std::runtime_error("TERM is not set, so the terminal's type is unknown");
  }
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) {
    throw std::runtime_error(std::string("terminal type \"") + term + "\" is unknown (see TERM)");
  }
  const bool moves_cursor = !Capability("cup").empty();
  del_curterm(cur_term);
  if (!moves_cursor) {
    throw std::runtime_error(std::string("terminal type \"") + term +
                             "\" cannot be used: it cannot move the cursor (see TERM)");
  }
}

}  // namespace

struct TerminalConsole::Impl {
  std::string program;
  TerminalDevice device;
  std::unique_ptr<TerminalSignals> signals;
  FILE* in = nullptr;
  FILE* out = nullptr;
  SCREEN* screen = nullptr;
  bool utf8 = false;
  ColorMode mode = ColorMode::kMonochrome;
  int pairs = 0;
  bool mouse = false;
  bool suspended = false;
  bool hung_up = false;
  bool resized = false;
  int start_rows = 25;
  int start_cols = 80;
  // The frame last presented.
  std::vector<Cell> frame;
  int frame_rows = 0;
  int frame_cols = 0;
  ScreenRow cursor_row = 1;
  ScreenCol cursor_col = 1;
  bool show_cursor = true;
  std::vector<Cell> shown;   // what the terminal shows, when !all_dirty
  bool all_dirty = true;
  bool notice_shown = false;
  int cursor_shape = -1;     // last curs_set value
  std::unordered_map<int, std::string> own_keys;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  void InitColors();
  void DefineMissingKeys();
  std::string CrashRestoreBytes() const;
  void DrawCell(int row, int col, const Cell* cells, int count, int i);
  void DrawRow(int row, const Cell* now, Cell* shown_row, int count);
  bool FrameFits() const;
  void DrawNotice();
  void Draw();
  void Repaint();
  std::optional<TermInput> Translate(int result, wint_t ch);
};

void TerminalConsole::Impl::InitColors() {
  const char* no_color = std::getenv("NO_COLOR");
  if ((no_color != nullptr && no_color[0] != '\0') || !has_colors()) {
    mode = ColorMode::kMonochrome;
    return;
  }
  start_color();
  if (COLORS < 8) {
    mode = ColorMode::kMonochrome;
    return;
  }
  pairs = COLOR_PAIRS;
  mode = (COLORS >= 16 && pairs >= 129) ? ColorMode::kSixteenColors
                                       : ColorMode::kEightColors;
  int fg_count = mode == ColorMode::kSixteenColors ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fg_count; ++fg) {
      TermStyle style;
      style.fg = fg;
      style.bg = bg;
      int pair = PairNumber(style, mode, pairs);
      if (pair > 0 && pair < pairs) {
        init_pair(static_cast<short>(pair), static_cast<short>(fg),
                  static_cast<short>(bg));
      }
    }
  }
}

void TerminalConsole::Impl::DefineMissingKeys() {
  int code = kFirstOwnKeyCode;
  for (const KnownSequence& known : XtermKeySequences()) {
    if (key_defined(known.sequence.c_str()) != 0) continue;  // known or a prefix
    if (define_key(known.sequence.c_str(), code) == OK) {
      own_keys.emplace(code, known.name);
      ++code;
    }
  }
}

// What undoes the console's modes, as endwin would, for a crash that cannot
// call endwin: mouse reporting, the keypad, attributes, the cursor, the
// alternate screen.
std::string TerminalConsole::Impl::CrashRestoreBytes() const {
  std::string bytes;
  if (mouse) bytes += kAllMouseOff;
  bytes += Capability("rmkx");
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  bytes += Capability("rmcup");
  return bytes;
}

// Cell i of a row of `count` cells on the terminal. The terminal library
// lays wide text out by the C library's widths: where they differ from the
// width table the character would push its neighbours aside, so it goes out
// as U+FFFD, one column, and a wide one's right half as a blank.
void TerminalConsole::Impl::DrawCell(int row, int col, const Cell* cells, int count, int i) {
  Cell cell = cells[i];
  if (LoneHalf(cells, count, i)) cell = Cell{' ', cell.attr};
  TermStyle style = StyleFor(cell.attr, mode);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.underline || cell.underline) attrs |= A_UNDERLINE;
  int pair = PairNumber(style, mode, pairs);
  if (style.invisible) cell = Cell{' ', cell.attr, cell.part};
  const bool wide = cell.part == CellPart::kWideLeft;
  if (cell.part == CellPart::kWideRight) {
    if (utf8 && wcwidth(static_cast<wchar_t>(cell.Shown())) == 2) return;  // drawn with its left half
    cell = Cell{' ', cell.attr};
  }
  if (utf8) {
    wchar_t text[kCellMarks + 2] = {};
    text[0] = static_cast<wchar_t>(cell.Shown());
    if (wcwidth(text[0]) != (wide ? 2 : 1)) text[0] = static_cast<wchar_t>(0xFFFD);
    std::size_t n = 1;
    for (char32_t mark : cell.marks) {
      if (mark != 0 && wcwidth(static_cast<wchar_t>(mark)) == 0) text[n++] = static_cast<wchar_t>(mark);
    }
    cchar_t shown_char;
    setcchar(&shown_char, text, attrs, static_cast<short>(pair), nullptr);
    mvadd_wch(row - 1, col - 1, &shown_char);
  } else {
    std::optional<std::uint8_t> byte = cell.uni == 0 ? cell.ch : UnicodeToCp437(cell.uni);
    NarrowGlyph glyph = byte && !wide ? NarrowGlyphFor(*byte) : NarrowGlyph{0, '?'};
    chtype ch = glyph.acs != 0 ? NCURSES_ACS(glyph.acs)
                               : static_cast<chtype>(static_cast<unsigned char>(glyph.ascii));
    mvaddch(row - 1, col - 1, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

// A row that holds a wide character, now or before, is drawn whole from
// left to right once anything in it changed, so that no half of a wide
// character is left standing on the terminal.
void TerminalConsole::Impl::DrawRow(int row, const Cell* now, Cell* shown_row, int count) {
  bool changed = all_dirty;
  bool wide = false;
  for (int i = 0; i < count; ++i) {
    changed = changed || now[i] != shown_row[i];
    wide = wide || now[i].part != CellPart::kWhole || shown_row[i].part != CellPart::kWhole;
  }
  if (!changed) return;
  for (int i = 0; i < count; ++i) {
    if (all_dirty || wide || now[i] != shown_row[i]) DrawCell(row, i + 1, now, count, i);
    shown_row[i] = now[i];
  }
}

bool TerminalConsole::Impl::FrameFits() const {
  return Fits(TerminalSize{COLS, LINES}, TerminalSize{kMinScreenCols, kMinScreenRows});
}

void TerminalConsole::Impl::DrawNotice() {
  erase();
  const std::vector<std::string> rows =
      SizeNotice(program, TerminalSize{kMinScreenCols, kMinScreenRows}, TerminalSize{COLS, LINES});
  for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < LINES; ++i) {
    mvaddnstr(static_cast<int>(i), 0, rows[i].c_str(), COLS);
  }
  if (cursor_shape != 0) {
    curs_set(0);
    cursor_shape = 0;
  }
  refresh();
  notice_shown = true;
  all_dirty = true;
}

void TerminalConsole::Impl::Draw() {
  if (suspended || hung_up || frame_rows == 0) return;
  if (!FrameFits()) {
    DrawNotice();
    return;
  }
  if (notice_shown) {
    erase();
    notice_shown = false;
    all_dirty = true;
  }
  if (shown.size() != frame.size()) all_dirty = true;
  if (all_dirty) shown.assign(frame.size(), Cell{});
  // A frame of the size before a resize, until the program lays out the
  // new one: what the terminal holds of it.
  const int rows = std::min(frame_rows, LINES);
  const int cols = std::min(frame_cols, COLS);
  if (rows < frame_rows || cols < frame_cols) all_dirty = true;
  for (int row = 1; row <= rows; ++row) {
    const auto first = static_cast<std::size_t>((row - 1) * frame_cols);
    DrawRow(row, &frame[first], &shown[first], cols);
  }
  all_dirty = false;
  int shape = show_cursor ? 1 : 0;
  if (shape != cursor_shape) {
    curs_set(shape);
    cursor_shape = shape;
  }
  move(std::clamp(cursor_row, 1, frame_rows) - 1, std::clamp(cursor_col, 1, frame_cols) - 1);
  refresh();
}

// Everything again, from a blank terminal (a resize leaves the grown area
// and the old cells in any state).
void TerminalConsole::Impl::Repaint() {
  if (suspended || hung_up) return;
  all_dirty = true;
  erase();
  clearok(curscr, TRUE);
  Draw();
}

std::optional<TermInput> TerminalConsole::Impl::Translate(int result, wint_t ch) {
  if (result != KEY_CODE_YES) return TermInput::Char(static_cast<char32_t>(ch));
  int code = static_cast<int>(ch);
  if (code == KEY_MOUSE) {
    MEVENT event;
    if (getmouse(&event) != OK) return std::nullopt;
    TermMouse report;
    report.row = event.y + 1;
    report.col = event.x + 1;
    const mmask_t pressed[3] = {BUTTON1_PRESSED | BUTTON1_CLICKED,
                                BUTTON2_PRESSED | BUTTON2_CLICKED,
                                BUTTON3_PRESSED | BUTTON3_CLICKED};
    const mmask_t released[3] = {BUTTON1_RELEASED | BUTTON1_CLICKED,
                                 BUTTON2_RELEASED | BUTTON2_CLICKED,
                                 BUTTON3_RELEASED | BUTTON3_CLICKED};
    for (int b = 0; b < 3; ++b) {
      report.pressed[b] = (event.bstate & pressed[b]) != 0;
      report.released[b] = (event.bstate & released[b]) != 0;
    }
    // The wheel is buttons 4 (away from the user) and 5.
    if ((event.bstate & BUTTON4_PRESSED) != 0) report.wheel = -1;
    if ((event.bstate & BUTTON5_PRESSED) != 0) report.wheel = 1;
    report.moved = (event.bstate & REPORT_MOUSE_POSITION) != 0;
    return TermInput::Mouse(report);
  }
  if (code == KEY_RESIZE) {
    resized = true;
    return std::nullopt;
  }

  if (auto own = own_keys.find(code); own != own_keys.end()) {
    return TermInput::Key(own->second);
  }
  const char* name = keyname(code);
  if (name == nullptr) return std::nullopt;
  return TermInput::Key(name);
}

TerminalConsole::TerminalConsole(std::string program_name) : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.program = std::move(program_name);
  if (!impl.device.Valid()) throw std::runtime_error("no terminal to run on");
  std::setlocale(LC_ALL, "");
  impl.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  CheckTerminalType(impl.device.Fd());
  impl.in = fdopen(dup(impl.device.Fd()), "r");
  impl.out = fdopen(dup(impl.device.Fd()), "w");
  if (impl.in == nullptr || impl.out == nullptr) {
    if (impl.in != nullptr) std::fclose(impl.in);
    if (impl.out != nullptr) std::fclose(impl.out);
    throw std::runtime_error("cannot use the terminal");
  }
  // The size comes from the terminal itself; LINES and COLUMNS that say
  // otherwise (a larger figure would put rows off the screen) give way.
  use_tioctl(TRUE);
  // Before ncurses starts, so that it leaves the signals to this console
  // (it installs its own only where it finds the default).
  impl.signals = std::make_unique<TerminalSignals>(impl.device.Fd());
  impl.signals->SaveTerminalSettings();
  impl.screen = newterm(nullptr, impl.out, impl.in);
  if (impl.screen == nullptr) {
    impl.signals.reset();
    std::fclose(impl.in);
    std::fclose(impl.out);
    throw std::runtime_error("cannot use the terminal (see TERM)");
  }
  set_term(impl.screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  impl.start_rows = LINES;
  impl.start_cols = COLS;
  impl.InitColors();
  if (mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0) {
    impl.mouse = true;
    mouseinterval(0);   // presses at once, no click detection delay
  }
  impl.DefineMissingKeys();
  erase();
  refresh();   // sends the set-up, mouse mode 1000 included
  if (impl.mouse) impl.device.WriteRaw(kMotionOn);
  impl.signals->SetCrashRestore(impl.CrashRestoreBytes());
  TerminalSignals::SetTerminalTaken(true);
}

TerminalConsole::~TerminalConsole() {
  Suspend();
  delscreen(impl_->screen);
  impl_->signals.reset();
  std::fclose(impl_->in);
  std::fclose(impl_->out);
}

ConsoleCaps TerminalConsole::Caps() const {
  return ConsoleCaps{impl_->start_rows, impl_->start_cols, impl_->mode == ColorMode::kMonochrome,
                     impl_->mouse};
}

void TerminalConsole::Present(const std::vector<Cell>& cells, int rows, int cols,
                              ScreenRow cursor_row, ScreenCol cursor_col,
                              bool show_cursor) {
  Impl& impl = *impl_;
  impl.frame = cells;
  impl.frame_rows = rows;
  impl.frame_cols = cols;
  impl.cursor_row = cursor_row;
  impl.cursor_col = cursor_col;
  impl.show_cursor = show_cursor;
  impl.Draw();
}

void TerminalConsole::ReadInput(Milliseconds first_wait) {
  Impl& impl = *impl_;
  if (impl.hung_up) return;
  // A resize interrupts the wait (its signal) and arrives as KEY_RESIZE
  // from the read below.
  if (impl.device.WaitForInput(first_wait) == TerminalDevice::Input::kHungUp) {
    impl.hung_up = true;
    return;
  }
  wtimeout(stdscr, 0);
  wint_t ch = 0;
  int result = get_wch(&ch);
  while (result != ERR) {
    if (std::optional<TermInput> input = impl.Translate(result, ch)) {
      for (const InputEvent& event : decoder_.Feed(*input)) ready_.push_back(event);
    }
    // ncurses waited its Esc delay already: what follows an Esc is here now
    // or not at all.
    result = get_wch(&ch);
  }
  if (decoder_.Pending()) {
    for (const InputEvent& event : decoder_.Timeout()) ready_.push_back(event);
  }
  if (impl.resized) {
    impl.resized = false;
    impl.all_dirty = true;
    clearok(curscr, TRUE);
    // One event for the program, however many resizes came: the last size.
    const InputEvent resize{InputEvent::Kind::kResize, 0, LINES, COLS};
    auto last = std::find_if(ready_.begin(), ready_.end(), [](const InputEvent& event) {
      return event.kind == InputEvent::Kind::kResize;
    });
    if (last != ready_.end()) ready_.erase(last);
    ready_.push_back(resize);
    // Below the minimum the notice goes up at once; above it the program
    // draws the new layout at its next wait.
    if (!impl.FrameFits()) impl.Repaint();
  }
}

// What the signal handlers and the terminal left for the program: an
// ending signal or a hang-up ends it through the exit chain (a hang-up
// every time, since no terminal will come back); a stop gives the terminal
// back until the process is continued; a continuation from a stop the
// program did not see takes the terminal again.
void TerminalConsole::CheckSignals() {
  Impl& impl = *impl_;
  if (TerminalSignals::TakeHaltSignal() != 0 || impl.hung_up) throw HaltRequest{0};
  const bool stop = TerminalSignals::TakeStopRequest();
  const bool continued = TerminalSignals::TakeContinued();
  if (!stop && !continued) return;
  const bool was_suspended = impl.suspended;
  Suspend();
  if (stop) TerminalSignals::StopNow();
  if (!was_suspended) {
    Resume();
    impl.Repaint();
  }
}

// While the terminal cannot show the frame the program waits: keys are
// dropped unseen, F10 ends the program, a resize that makes room brings
// the frame back.
void TerminalConsole::WaitUntilFrameFits() {
  Impl& impl = *impl_;
  while (!impl.suspended && impl.frame_rows > 0 && !impl.FrameFits()) {
    CheckSignals();
    ReadInput(kWaitSlice);
    std::optional<InputEvent> resize;
    for (const InputEvent& event : ready_) {
      if (event.kind == InputEvent::Kind::kKey && event.key == kF10) {
        ready_.clear();
        throw HaltRequest{0};
      }
      if (event.kind == InputEvent::Kind::kResize) resize = event;
    }
    ready_.clear();
    // The size the terminal has when it fits again is the program's news.
    if (resize) ready_.push_back(*resize);
  }
}

std::optional<InputEvent> TerminalConsole::Poll() {
  CheckSignals();
  WaitUntilFrameFits();
  if (ready_.empty() && !impl_->suspended) ReadInput(Milliseconds{0});
  CheckSignals();
  if (ready_.empty()) return std::nullopt;
  InputEvent event = ready_.front();
  ready_.pop_front();
  return event;
}

InputEvent TerminalConsole::Wait() {
  // Reading a key needs the terminal (ncurses would take it back silently);
  // take it back in the open, so that the destructor gives it back again.
  Resume();
  for (;;) {
    CheckSignals();
    WaitUntilFrameFits();
    if (!ready_.empty()) {
      InputEvent event = ready_.front();
      ready_.pop_front();
      return event;
    }
    ReadInput(kWaitSlice);
  }
}

void TerminalConsole::Sleep(Milliseconds duration) {
  auto deadline = Monotonic() + duration;
  for (;;) {
    CheckSignals();
    Milliseconds left = deadline - Monotonic();
    if (left <= Milliseconds{0}) return;
    napms(static_cast<int>(std::min(left, Milliseconds{50}).count()));
  }
}

Milliseconds TerminalConsole::Monotonic() {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() -
                                                  impl_->start);
}

std::tm TerminalConsole::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The terminal has one sound: its bell, once per tone.
void TerminalConsole::ToneOn(int /*hz*/) {
  if (!impl_->suspended) beep();
}

void TerminalConsole::ToneOff() {}

void TerminalConsole::Invalidate() {
  impl_->all_dirty = true;
  if (!impl_->suspended) clearok(curscr, TRUE);
}

void TerminalConsole::Suspend() {
  Impl& impl = *impl_;
  if (impl.suspended) return;
  TerminalSignals::SetTerminalTaken(false);
  if (impl.mouse) impl.device.WriteRaw(kMotionOff);
  endwin();
  std::fflush(impl.out);
  impl.suspended = true;
}

void TerminalConsole::Resume() {
  Impl& impl = *impl_;
  if (!impl.suspended || impl.hung_up) return;
  impl.suspended = false;
  reset_prog_mode();
  Invalidate();
  refresh();
  if (impl.mouse) impl.device.WriteRaw(kMotionOn);
  TerminalSignals::SetTerminalTaken(true);
}

void TerminalConsole::EchoAfterRestore(const std::u8string& text) {
  std::string out;
  for (char8_t c : text) {
    // Without UTF-8 only ASCII is safe to print.
    if (!impl_->utf8 && c >= 0x80) {
      if ((c & 0xC0) != 0x80) out.push_back('?');
      continue;
    }
    out.push_back(static_cast<char>(c));
  }
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace fvx
