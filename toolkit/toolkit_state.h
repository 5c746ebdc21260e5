// The state of the PC that the DOS-era free functions reach: the virtual
// screen, the text attribute and area, the cursor, the key queue, the mouse,
// the start-up status and the exit-routine slot.
//
// One ToolkitState lives inside the one ToolkitSession. The free functions of
// screen.h, keyboard.h, mouse.h, sound_time.h, status.h and exit.h find it
// through ToolkitSession::Current(); keeping it in one object (rather than
// file-scope variables) lets every test start from a clean PC.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/size_notice.h"
#include "toolkit/types.h"

namespace fvx {

struct MouseState {
  bool installed = false;
  ScreenRow row = 1;
  ScreenCol col = 1;
  Rect confine{1, 1, kMinScreenCols, 25};
  bool events_stopped = false;
  bool hidden = false;
  std::vector<bool> saved_hidden;   // HideMouseSaving pushes, RestoreMouse pops
  std::uint16_t screen_mask = 0xFFFF;
  std::uint16_t cursor_mask = 0x7700;
};

struct CursorState {
  ScreenRow row = 1;
  ScreenCol col = 1;
  bool visible = true;
};

class ToolkitState {
 public:
  explicit ToolkitState(std::unique_ptr<Console> console);

  Console& Device() { return *console_; }

  // ---- Screen. Invariant: cells.size() == rows * cols.
  int rows = 25;
  int cols = kMinScreenCols;
  std::vector<Cell> cells;
  Attr current_attr = 0x07;
  Rect text_area{1, 1, kMinScreenCols, 25};
  CursorState cursor;
  VideoSettings video;
  bool monochrome = false;

  bool OnScreen(ScreenRow row, ScreenCol col) const {
    return row >= 1 && row <= rows && col >= 1 && col <= cols;
  }
  // Pre: OnScreen(row, col).
  Cell& At(ScreenRow row, ScreenCol col) {
    return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
  }
  // A screen of new_rows x new_cols: the cells that lie in both keep their
  // contents, the others are blank; text area and mouse confinement are
  // the whole screen again.
  void Resize(int new_rows, int new_cols);
  // The size the device reported last and the screen does not have yet
  // (at least the minimum), or none; the next key wait lays the screen out
  // at it (screen_layout.h).
  std::optional<TerminalSize> pending_size;
  // Push the screen to the device (only changed cells go out; the device
  // keeps what it last showed).
  void Present();

  // ---- Keys. Clicks are queued with their cell; motion moves the pointer.
  std::deque<KeyPress> keys;
  int pending_scan = -1;   // ReadKeyChar: the scan code still to give, or -1
  // Take in every event the device has waiting (no blocking).
  void TakeInInput();
  // Queue one event from the device.
  void Accept(const InputEvent& event);

  // ---- Mouse.
  MouseState mouse;
  void ClampPointer();

  // ---- Windows: the stack of shown windows, bottom first (window.cpp).
  std::vector<class Window*> shown_windows;
  // What a layout paints after the windows (screen_layout.h), oldest first.
  std::vector<class ScreenOverlay*> overlays;
  bool laying_out = false;
  int layout_holds = 0;   // LayoutHolds alive

  // ---- Status and exit.
  StatusCode startup_status = 0;
  ExitRoutine exit_routine;   // the head of the chain (DOS ExitProc)

 private:
  std::unique_ptr<Console> console_;
};

}  // namespace fvx
