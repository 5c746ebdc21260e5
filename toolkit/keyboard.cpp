// The key queue as the program reads it.
//
// Keys and clicks from the device wait in the session's queue; reading
// blocks in the device only when the queue is empty, and the screen is
// pushed out first, so the user always sees what the program drew before it
// waits.
#include "toolkit/keyboard.h"

#include <vector>

#include "toolkit/screen_layout.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ToolkitState& Tk() { return ToolkitSession::Current().State(); }
}  // namespace

bool KeyWaiting() {
  ToolkitState& state = Tk();
  if (state.pending_scan >= 0) return true;
  state.TakeInInput();
  TakePendingResize();
  if (!state.keys.empty()) return true;
  state.Present();   // a poll that finds nothing is a wait
  return false;
}

KeyPress ReadKeyPress() {
  ToolkitState& state = Tk();
  state.TakeInInput();
  TakePendingResize();
  if (state.keys.empty()) {
    state.Present();
    while (state.keys.empty()) {
      state.Accept(state.Device().Wait());
      // What else came with the event, so that a storm of resizes is laid
      // out once.
      state.TakeInInput();
      if (TakePendingResize()) state.Present();
    }
  }
  KeyPress press = state.keys.front();
  state.keys.pop_front();
  return press;
}

KeyCode ReadKeyCode() {
  ToolkitState& state = Tk();
  if (state.pending_scan >= 0) {   // the rest of a key begun by ReadKeyChar
    auto key = static_cast<KeyCode>(state.pending_scan << 8);
    state.pending_scan = -1;
    return key;
  }
  return ReadKeyPress().key;
}

char ReadKeyChar() {
  ToolkitState& state = Tk();
  if (state.pending_scan >= 0) {
    char scan = static_cast<char>(state.pending_scan);
    state.pending_scan = -1;
    return scan;
  }
  KeyCode key = ReadKeyPress().key;
  char ch = static_cast<char>(key & 0xFF);
  if (ch == 0) state.pending_scan = key >> 8;
  return ch;
}

void UnreadKey(KeyPress press) { Tk().keys.push_front(press); }

bool EscTypedAhead(const std::function<void(const KeyPress&)>& each) {
  std::vector<KeyPress> typed;
  bool esc = false;
  while (KeyWaiting()) {
    const KeyPress press = ReadKeyPress();
    if (each) each(press);
    if (press.key == keys::kEsc) {
      esc = true;
      break;
    }
    typed.push_back(press);
  }
  for (auto it = typed.rbegin(); it != typed.rend(); ++it) UnreadKey(*it);
  return esc;
}

}  // namespace fvx
