// Bringing the toolkit up and down.
//
// A ToolkitSession owns the device (a Console) and the state of the PC that
// the DOS-era API reaches through free functions: the virtual screen, the
// key queue, the mouse, the text attribute and area, the start-up status and
// the chain of exit routines. Exactly one session exists at a time; the free
// functions of screen.h, keyboard.h, mouse.h and sound_time.h act on it.
#pragma once

#include <memory>

#include "toolkit/console.h"

namespace fvx {

class ToolkitState;  // the session's state; toolkit/toolkit_state.h

class ToolkitSession {
 public:
  explicit ToolkitSession(std::unique_ptr<Console> console);
  ~ToolkitSession();
  ToolkitSession(const ToolkitSession&) = delete;
  ToolkitSession& operator=(const ToolkitSession&) = delete;

  Console& Device();
  static ToolkitSession& Current();
  static bool Active();
  ToolkitState& State();

 private:
  std::unique_ptr<ToolkitState> state_;
};

}  // namespace fvx
