// The ten position markers. A marker is always the top row of the window:
// its position and line number are the top row's, so jumping back to it is
// SetTop with both, and no walk is needed. Setting a marker where it already
// stands removes it, which makes each marker key a toggle. No marker is set
// while the top row is at or past the last byte (the view after the end, or
// a last line of one byte): such a row has nothing to come back to.
#include "browser/browser_state.h"

namespace fvx {

namespace {
constexpr int kMarkerCount = 10;
}

void Browser::ToggleMarker(int n) {
  if (n < 0 || n >= kMarkerCount) return;
  BrowserFileState& f = st_->f;
  PositionMark& marker = f.markers[static_cast<std::size_t>(n)];
  if (marker.pos == f.top_pos) {
    marker.pos = -1;  // unset; the line number is left as it was
  } else if (f.top_pos < f.last_pos) {
    marker = {f.top_pos, f.top_line};
  }
  UpdateContents();
}

void Browser::JumpToMarker(int n) {
  if (n < 0 || n >= kMarkerCount) return;
  const PositionMark marker = st_->f.markers[static_cast<std::size_t>(n)];
  if (marker.pos != -1) SetTop(marker.pos, marker.line);
}

}  // namespace fvx
