// Bottom-row messages and the working-note window.
//
// WaitAnyKey first drops what is already typed so that a key pressed before
// a message appeared (say, the end of a fast key repeat) cannot dismiss it
// unseen. Keys are dropped whole (ReadKeyCode), so an extended key never
// leaves its scan-code half behind for the next reader.
#include "shell/messages.h"

#include <cstring>

#include "browser/browser.h"
#include "shell/colors.h"
#include "shell/shell_state.h"
#include "toolkit/color_roles.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/screen_layout.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

void ClearRow(ScreenRow row) {
  HideMouseSaving();
  WriteAt(std::string(static_cast<std::size_t>(ScreenCols()), ' '), row, 1,
          AttrFor(MessageColors()));
  RestoreMouse();
}

void WaitAnyKey() {
  while (KeyWaiting()) ReadKeyCode();
  ReadKeyCode();
}

void LowBeep() {
  ToneOn(1200);
  WaitMs(Milliseconds(400));
  ToneOff();
}

void HighBeep() {
  ToneOn(1400);
  WaitMs(Milliseconds(200));
  ToneOff();
}

void ShowMessage(ShellState& state, int /*unit*/, StatusCode& code,
                 const std::string& message) {
  // An empty first file ends the program: there is nothing to view. Once a
  // file is on view, an empty one is only news, and the view goes on. The
  // handler runs inside the Browser's own call, so the Browser is not
  // destroyed here: the halt unwinds out of it first, and the program's
  // end releases it before the exit hook clears the screen.
  if (code == status::kFileEmpty && !state.ViewRunning) Halt(kHaltNoFile);
  // A message too long for the whole request still asks for the key.
  const std::string text = " " + message;
  const bool fits = text.size() + std::strlen(kMessageSuffix) <= static_cast<std::size_t>(ScreenCols());
  const std::string shown = text + (fits ? kMessageSuffix : kShortMessageSuffix);
  const auto paint = [&shown] {
    ClearRow(ScreenRows());
    WriteAt(shown, ScreenRows(), 1, AttrFor(MessageColors()));
  };
  paint();
  const ScreenOverlay overlay(paint);
  HighBeep();
  WaitAnyKey();
}

MessageWindow::MessageWindow(const std::string& text)
    : window_(std::make_unique<Window>(kArea, MessageWindowColors, kOptions,
                                       nullptr, 0)) {
  window_->SetFrameChars(kSingleLineFrame);
  window_->SetPlacement([] {
    const int shift = CentringShift();
    return Rect{kArea.x1 + shift, kArea.y1, kArea.x2 + shift, kArea.y2};
  });
  window_->ShowWindow();
  const std::string shown = Cut(text, static_cast<std::size_t>(kArea.Width()));
  const auto paint = [this, shown] {
    const int col = (kArea.Width() - static_cast<int>(shown.size())) / 2 + 1;
    window_->WriteInWindow(shown, 2, col, AttrFor(MessageWindowColors[color_role::kText]));
  };
  paint();
  overlay_ = std::make_unique<ScreenOverlay>(paint);
  HideCursor();
}

MessageWindow::~MessageWindow() {
  window_->HideWindow();
}

void OpenMessageWindow(ShellState& state, const std::string& text) {
  state.message_window.reset();
  state.message_window = std::make_unique<MessageWindow>(text);
}

void CloseMessageWindow(ShellState& state) { state.message_window.reset(); }

}  // namespace fvx::shell
