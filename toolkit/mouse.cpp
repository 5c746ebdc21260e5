// The mouse as the toolkit's idea of a pointer.
//
// The terminal draws its own pointer, so hiding and the text cursor shape
// are only recorded (tests read them back). The position is the last cell
// the terminal reported, kept inside the confining rectangle; moving and
// confining act on that position only.
#include "toolkit/mouse.h"

#include <algorithm>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ToolkitState& Tk() { return ToolkitSession::Current().State(); }
}  // namespace

bool MouseInstalled() {
  return ToolkitSession::Active() && Tk().mouse.installed;
}

ScreenRow MouseRow() {
  ToolkitState& state = Tk();
  state.TakeInInput();
  return state.mouse.row;
}

ScreenCol MouseColumn() {
  ToolkitState& state = Tk();
  state.TakeInInput();
  return state.mouse.col;
}

void HideMouseSaving() {
  MouseState& mouse = Tk().mouse;
  mouse.saved_hidden.push_back(mouse.hidden);
  mouse.hidden = true;
}

// Without a matching HideMouseSaving the pointer is shown.
void RestoreMouse() {
  MouseState& mouse = Tk().mouse;
  if (mouse.saved_hidden.empty()) {
    mouse.hidden = false;
    return;
  }
  mouse.hidden = mouse.saved_hidden.back();
  mouse.saved_hidden.pop_back();
}

void ConfineMouse(ScreenCol x1, ScreenRow y1, ScreenCol x2, ScreenRow y2) {
  ToolkitState& state = Tk();
  x1 = std::clamp(x1, 1, state.cols);
  x2 = std::clamp(x2, x1, state.cols);
  y1 = std::clamp(y1, 1, state.rows);
  y2 = std::clamp(y2, y1, state.rows);
  state.mouse.confine = Rect{x1, y1, x2, y2};
  state.ClampPointer();
}

void MoveMouseTo(ScreenCol col, ScreenRow row) {
  ToolkitState& state = Tk();
  state.mouse.row = row;
  state.mouse.col = col;
  state.ClampPointer();
}

void SetMouseTextCursor(std::uint16_t screen_mask, std::uint16_t cursor_mask) {
  MouseState& mouse = Tk().mouse;
  mouse.screen_mask = screen_mask;
  mouse.cursor_mask = cursor_mask;
}

std::uint16_t MouseCursorMask() { return Tk().mouse.cursor_mask; }
bool MouseHidden() { return Tk().mouse.hidden; }

void StopMouseEvents() { Tk().mouse.events_stopped = true; }
void StartMouseEvents() { Tk().mouse.events_stopped = false; }

}  // namespace fvx
