// Laying the screen out again when the terminal changes size.
//
// The console reports a new size as an event; the screen takes it at the
// next key wait (ReadKeyPress, KeyWaiting), never in the middle of drawing,
// so a resize storm costs one layout per wait and no key is lost. A layout
// is a repaint from what is on view, bottom to top: a blank screen of the
// new size, then each shown window in the order it was shown (each placed
// again by its placement, its saved screen taken afresh from what lies
// below it now), then the overlays (a prompt or message on the bottom row,
// the banner) in the order they were opened.
#pragma once

#include <functional>

namespace fvx {

// Something drawn outside any window that must come back after a layout:
// while an overlay lives, each layout calls its painter.
class ScreenOverlay {
 public:
  explicit ScreenOverlay(std::function<void()> paint);
  ~ScreenOverlay();
  ScreenOverlay(const ScreenOverlay&) = delete;
  ScreenOverlay& operator=(const ScreenOverlay&) = delete;

  void Paint() const { paint_(); }

 private:
  std::function<void()> paint_;
};

// While one lives, no layout happens: work that holds the screen's state
// (a walk through the file that checks for Esc) reads keys under one, and
// a resize is laid out at the first key wait after it.
class LayoutHold {
 public:
  LayoutHold();
  ~LayoutHold();
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;
};

// Lay the screen out at the size the console reported, when it differs
// from the screen's and nothing holds layouts; true when it did.
bool TakePendingResize();

}  // namespace fvx
