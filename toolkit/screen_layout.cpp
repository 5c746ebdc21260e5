// Layouts after a resize; see screen_layout.h.
#include "toolkit/screen_layout.h"

#include <algorithm>
#include <vector>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace fvx {

ScreenOverlay::ScreenOverlay(std::function<void()> paint) : paint_(std::move(paint)) {
  if (ToolkitSession::Active()) ToolkitSession::Current().State().overlays.push_back(this);
}

// The session may already be gone when an overlay dies, and its list with it, so there is then
// nothing to unregister.
ScreenOverlay::~ScreenOverlay() {
  if (!ToolkitSession::Active()) return;
  auto& overlays = ToolkitSession::Current().State().overlays;
  overlays.erase(std::remove(overlays.begin(), overlays.end(), this), overlays.end());
}

LayoutHold::LayoutHold() {
  // This is a count, not a flag, so holds can nest: a resize waits until the last one is gone.
  if (ToolkitSession::Active()) ++ToolkitSession::Current().State().layout_holds;
}

LayoutHold::~LayoutHold() {
  if (ToolkitSession::Active()) --ToolkitSession::Current().State().layout_holds;
}

bool TakePendingResize() {
  if (!ToolkitSession::Active()) return false;
  ToolkitState& state = ToolkitSession::Current().State();
  // A painter that waits for a key (none should) cannot start a layout
  // inside this one.
  if (!state.pending_size || state.laying_out || state.layout_holds > 0) return false;
  const TerminalSize size = *state.pending_size;
  state.pending_size.reset();
  state.laying_out = true;
  const Rect old_area = state.text_area;
  // Compared before Resize, because state.cols and state.rows change there.
  const bool whole_area = old_area == Rect{1, 1, state.cols, state.rows};
  state.Resize(size.rows, size.cols);
  std::fill(state.cells.begin(), state.cells.end(), Cell{' ', state.current_attr});
  // Copies: a window's layout may show or hide others.
  const std::vector<Window*> windows = state.shown_windows;
  for (Window* window : windows) window->LayOutAgain();
  // Copied only after the windows have been laid out, so overlays opened or closed by that work
  // are accounted for.
  const std::vector<ScreenOverlay*> overlays = state.overlays;
  for (const ScreenOverlay* overlay : overlays) overlay->Paint();
  // A partial text area survives only if it still fits: one reaching column 70 comes back on a
  // 72-column screen but not on a 60-column one. An area that covered the whole old screen is not
  // put back, as it would keep the old size.
  if (!whole_area && old_area.x2 <= state.cols && old_area.y2 <= state.rows) {
    state.text_area = old_area;
  }
  state.laying_out = false;
  return true;
}

}  // namespace fvx
