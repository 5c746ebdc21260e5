// Bringing the toolkit up and down; the state of the one session.
//
// The session installs the toolkit's own exit routine first, so it sits at
// the tail of the chain: every routine the program installs later runs
// before it, and it gives the terminal back last. What the program left on
// row 1 (its start-up failure messages) is handed to the device to repeat
// once the terminal is restored, so the user reads it under the prompt.
#include "toolkit/toolkit.h"

#include <algorithm>
#include <stdexcept>

#include "dos/dos.h"
#include "toolkit/glyphs.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ToolkitSession* g_current = nullptr;  // the one session; see toolkit.h

// Row 1 as UTF-8 without its trailing blanks.
std::u8string FirstRowText(ToolkitState& state) {
  std::string bytes;
  for (ScreenCol col = 1; col <= state.cols; ++col) {
    bytes.push_back(static_cast<char>(state.At(1, col).ch));
  }
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) {
    bytes.pop_back();
  }
  return Cp437ToUtf8(bytes);
}
}  // namespace

ToolkitState::ToolkitState(std::unique_ptr<Console> console)
    : console_(std::move(console)) {
  ConsoleCaps caps = console_->Caps();
  monochrome = caps.monochrome;
  mouse.installed = caps.mouse;
  Resize(caps.rows < 1 ? 25 : caps.rows, std::max(caps.cols, kMinScreenCols));
}

void ToolkitState::Resize(int new_rows, int new_cols) {
  if (new_rows < 1 || new_cols < 1) return;
  std::vector<Cell> next(static_cast<std::size_t>(new_rows * new_cols));
  const int keep_rows = std::min(rows, new_rows);
  const int keep_cols = std::min(cols, new_cols);
  if (!cells.empty()) {
    for (int row = 0; row < keep_rows; ++row) {
      std::copy_n(cells.begin() + row * cols, keep_cols, next.begin() + row * new_cols);
    }
  }
  cells = std::move(next);
  rows = new_rows;
  cols = new_cols;
  text_area = Rect{1, 1, cols, rows};
  mouse.confine = Rect{1, 1, cols, rows};
  if (cursor.row > rows) cursor.row = rows;
  if (cursor.col > cols) cursor.col = cols;
  ClampPointer();
}

void ToolkitState::Present() {
  console_->Present(cells, rows, cols, cursor.row, cursor.col, cursor.visible);
}

void ToolkitState::Accept(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      keys.push_back(KeyPress{event.key, 0, 0, event.text});
      break;
    case InputEvent::Kind::kMouseButton:
      mouse.row = event.row;
      mouse.col = event.col;
      ClampPointer();
      if (!mouse.events_stopped && mouse.installed) {
        keys.push_back(KeyPress{event.key, event.row, event.col});
      }
      break;
    case InputEvent::Kind::kMouseMove:
      mouse.row = event.row;
      mouse.col = event.col;
      ClampPointer();
      break;
    case InputEvent::Kind::kResize: {
      // Below the minimum the console shows its size notice; the screen
      // keeps the minimum size until the terminal is large enough.
      const TerminalSize size{std::max(event.col, kMinScreenCols),
                              std::max(event.row, kMinScreenRows)};
      if (size.cols == cols && size.rows == rows) {
        pending_size.reset();
      } else {
        pending_size = size;
      }
      break;
    }
  }
}

void ToolkitState::TakeInInput() {
  while (std::optional<InputEvent> event = console_->Poll()) Accept(*event);
}

void ToolkitState::ClampPointer() {
  mouse.row = std::clamp(mouse.row, mouse.confine.y1, mouse.confine.y2);
  mouse.col = std::clamp(mouse.col, mouse.confine.x1, mouse.confine.x2);
}

ToolkitSession::ToolkitSession(std::unique_ptr<Console> console) {
  if (g_current != nullptr) {
    throw std::logic_error("a ToolkitSession is already active");
  }
  if (!console) throw std::invalid_argument("ToolkitSession needs a console");
  state_ = std::make_unique<ToolkitState>(std::move(console));
  g_current = this;
  // The tail of the chain: give the terminal back and repeat row 1.
  state_->exit_routine = [](int&) {
    if (!ToolkitSession::Active()) return;
    ToolkitState& state = ToolkitSession::Current().State();
    state.Present();
    state.Device().Suspend();
    std::u8string text = FirstRowText(state);
    if (!text.empty()) state.Device().EchoAfterRestore(text);
  };
  // A child program gets the terminal; afterwards it is taken back and
  // repainted in full, since the child may have drawn anything.
  SetTerminalHandover(
      [] {
        if (ToolkitSession::Active()) ToolkitSession::Current().Device().Suspend();
      },
      [] {
        if (!ToolkitSession::Active()) return;
        Console& device = ToolkitSession::Current().Device();
        device.Resume();
        device.Invalidate();
      });
  // A write that waits on the printer asks here whether a terminating
  // signal came in: taking in the input throws the halt then (keys that
  // arrived meanwhile are queued as usual).
  SetHaltCheck([] {
    if (ToolkitSession::Active()) ToolkitSession::Current().State().TakeInInput();
  });
}

ToolkitSession::~ToolkitSession() {
  if (g_current == this) {
    g_current = nullptr;
    SetTerminalHandover({}, {});
    SetHaltCheck({});
  }
}

Console& ToolkitSession::Device() { return state_->Device(); }

ToolkitSession& ToolkitSession::Current() {
  if (g_current == nullptr) throw std::logic_error("no ToolkitSession is active");
  return *g_current;
}

bool ToolkitSession::Active() { return g_current != nullptr; }

ToolkitState& ToolkitSession::State() { return *state_; }

}  // namespace fvx
