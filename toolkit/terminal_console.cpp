// The terminal console over ncursesw: see terminal_console.h.
//
// Output: Present compares the screen with what was last sent and draws
// only the cells that changed (a row with a wide character in it, whole);
// ncurses then sends the least it can.
// Input: everything ncurses delivers goes through KeyDecoder, which holds
// all translation; this file only turns ncurses' types into TermInput.
// Waiting reads in slices of 100 ms so that a signal's flag is seen soon
// even where the read is restarted.
#include "toolkit/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "toolkit/exit.h"
#include "toolkit/glyphs.h"

namespace fvx {

namespace {

constexpr int kHaltSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr Milliseconds kWaitSlice{100};
constexpr int kEscDelayMs = 25;
constexpr const char* kMotionOn = "\x1b[?1003h";
constexpr const char* kMotionOff = "\x1b[?1003l";
// Key codes for the sequences this console defines itself (far above the
// codes ncurses gives its own and terminfo's extended keys).
constexpr int kFirstOwnKeyCode = 0x2000;

volatile std::sig_atomic_t g_halt_signal = 0;
volatile std::sig_atomic_t g_terminal_taken = 0;
volatile std::sig_atomic_t g_motion_on = 0;

extern "C" void OnHaltSignal(int signal_number) { g_halt_signal = signal_number; }

// Straight to the terminal, past both ncurses' and stdio's buffers: ncurses
// sends its own mouse mode (1000) from its buffer, and tmux drops mode 1003
// when 1000 comes after it, so the caller flushes ncurses first.
void WriteRaw(const char* sequence) {
  std::size_t left = std::strlen(sequence);
  while (left > 0) {
    ssize_t written = write(STDOUT_FILENO, sequence, left);
    if (written <= 0) return;
    sequence += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Give the terminal back and die of the same signal (SA_RESETHAND has put
// the default action back).
extern "C" void OnCrashSignal(int signal_number) {
  if (g_terminal_taken != 0) {
    if (g_motion_on != 0) WriteRaw(kMotionOff);
    endwin();
  }
  std::raise(signal_number);
}

}  // namespace

struct TerminalConsole::Impl {
  SCREEN* screen = nullptr;
  bool utf8 = false;
  ColorMode mode = ColorMode::kMonochrome;
  int pairs = 0;
  bool mouse = false;
  bool suspended = false;
  int start_rows = 25;
  std::vector<Cell> shown;   // what the terminal shows, when !all_dirty
  bool all_dirty = true;
  int cursor_shape = -1;     // last curs_set value
  std::unordered_map<int, std::string> own_keys;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  struct sigaction old_halt[std::size(kHaltSignals)] = {};
  struct sigaction old_crash[std::size(kCrashSignals)] = {};

  void InstallSignals();
  void RestoreSignals();
  void InitColors();
  void DefineMissingKeys();
  void DrawCell(int row, int col, const Cell* cells, int count, int i);
  void PresentRow(int row, const Cell* now, Cell* shown_row, int count);
  std::optional<TermInput> Translate(int result, wint_t ch);
};

void TerminalConsole::Impl::InstallSignals() {
  struct sigaction halt = {};
  halt.sa_handler = OnHaltSignal;
  sigemptyset(&halt.sa_mask);
  halt.sa_flags = 0;   // no SA_RESTART: a blocked read returns
  for (std::size_t i = 0; i < std::size(kHaltSignals); ++i) {
    sigaction(kHaltSignals[i], &halt, &old_halt[i]);
  }
  struct sigaction crash = {};
  crash.sa_handler = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &crash, &old_crash[i]);
  }
}

void TerminalConsole::Impl::RestoreSignals() {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &old_crash[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kHaltSignals); ++i) {
    sigaction(kHaltSignals[i], &old_halt[i], nullptr);
  }
}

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
  if (style.underline) attrs |= A_UNDERLINE;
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
    cchar_t out;
    setcchar(&out, text, attrs, static_cast<short>(pair), nullptr);
    mvadd_wch(row - 1, col - 1, &out);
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
void TerminalConsole::Impl::PresentRow(int row, const Cell* now, Cell* shown_row, int count) {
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
    report.moved = (event.bstate & REPORT_MOUSE_POSITION) != 0;
    return TermInput::Mouse(report);
  }
  if (code == KEY_RESIZE) {
    all_dirty = true;
    return std::nullopt;
  }
  if (auto own = own_keys.find(code); own != own_keys.end()) {
    return TermInput::Key(own->second);
  }
  const char* name = keyname(code);
  if (name == nullptr) return std::nullopt;
  return TermInput::Key(name);
}

TerminalConsole::TerminalConsole() : impl_(std::make_unique<Impl>()) {
  std::setlocale(LC_ALL, "");
  impl_->utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  impl_->InstallSignals();
  impl_->screen = newterm(nullptr, stdout, stdin);
  if (impl_->screen == nullptr) {
    impl_->RestoreSignals();
    throw std::runtime_error("cannot use the terminal (is TERM set?)");
  }
  set_term(impl_->screen);
  g_terminal_taken = 1;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  impl_->start_rows = LINES;
  impl_->InitColors();
  if (mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0) {
    impl_->mouse = true;
    mouseinterval(0);   // presses at once, no click detection delay
  }
  impl_->DefineMissingKeys();
  erase();
  refresh();   // sends the set-up, mouse mode 1000 included
  if (impl_->mouse) {
    WriteRaw(kMotionOn);
    g_motion_on = 1;
  }
}

TerminalConsole::~TerminalConsole() {
  Suspend();
  g_terminal_taken = 0;
  delscreen(impl_->screen);
  impl_->RestoreSignals();
}

ConsoleCaps TerminalConsole::Caps() const {
  return ConsoleCaps{impl_->start_rows, impl_->mode == ColorMode::kMonochrome,
                     impl_->mouse};
}

void TerminalConsole::Present(const std::vector<Cell>& cells, int rows,
                              int cols, ScreenRow cursor_row,
                              ScreenCol cursor_col, bool cursor_visible) {
  Impl& impl = *impl_;
  if (impl.suspended) return;
  if (impl.shown.size() != cells.size()) impl.all_dirty = true;
  if (impl.all_dirty) impl.shown.assign(cells.size(), Cell{});
  int show_rows = std::min(rows, LINES);
  int show_cols = std::min(cols, COLS);
  for (int row = 1; row <= show_rows; ++row) {
    const auto first = static_cast<std::size_t>((row - 1) * cols);
    impl.PresentRow(row, &cells[first], &impl.shown[first], show_cols);
  }
  impl.all_dirty = false;
  int shape = cursor_visible ? 1 : 0;
  if (shape != impl.cursor_shape) {
    curs_set(shape);
    impl.cursor_shape = shape;
  }
  move(std::clamp(cursor_row, 1, std::max(show_rows, 1)) - 1,
       std::clamp(cursor_col, 1, std::max(show_cols, 1)) - 1);
  refresh();
}

void TerminalConsole::ReadInput(Milliseconds first_wait) {
  wtimeout(stdscr, static_cast<int>(first_wait.count()));
  wint_t ch = 0;
  int result = get_wch(&ch);
  while (result != ERR) {
    if (std::optional<TermInput> input = impl_->Translate(result, ch)) {
      for (const InputEvent& event : decoder_.Feed(*input)) ready_.push_back(event);
    }
    // ncurses waited its Esc delay already: what follows an Esc is here now
    // or not at all.
    wtimeout(stdscr, 0);
    result = get_wch(&ch);
  }
  if (decoder_.Pending()) {
    for (const InputEvent& event : decoder_.Timeout()) ready_.push_back(event);
  }
}

void TerminalConsole::ThrowIfHaltRequested() {
  if (g_halt_signal != 0) {
    g_halt_signal = 0;   // once: the exit chain may wait and poll
    throw HaltRequest{0};
  }
}

std::optional<InputEvent> TerminalConsole::Poll() {
  ThrowIfHaltRequested();
  if (ready_.empty() && !impl_->suspended) ReadInput(Milliseconds{0});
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
    ThrowIfHaltRequested();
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
    ThrowIfHaltRequested();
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
  if (impl_->suspended) return;
  if (impl_->mouse) {
    WriteRaw(kMotionOff);
    g_motion_on = 0;
  }
  endwin();
  std::fflush(stdout);
  impl_->suspended = true;
}

void TerminalConsole::Resume() {
  if (!impl_->suspended) return;
  impl_->suspended = false;
  reset_prog_mode();
  Invalidate();
  refresh();
  if (impl_->mouse) {
    WriteRaw(kMotionOn);
    g_motion_on = 1;
  }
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
