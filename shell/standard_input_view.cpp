// Reading standard input at start-up; see standard_input_view.h.
//
// The copy and the keys take turns: each round copies what has come (or
// waits a little for it), then looks for an Esc, so an input that never
// ends (`tail -f`) can still be stopped and viewed.
#include "shell/standard_input_view.h"

#include <chrono>
#include <string>

#include "dos/dos.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"

namespace fvx::shell {

namespace {

constexpr std::chrono::milliseconds kRound{50};
constexpr char kReadingNote[] = "Reading standard input";

}  // namespace

void ReadStandardInput(Shell& shell) {
  ShellState& state = shell.state;
  state.standard_input = std::make_unique<StandardInputCopy>();
  StandardInputCopy& copy = *state.standard_input;
  if (copy.HostFile().empty() || copy.Error() != 0) {
    // Nowhere to copy to: the end tells why, once the terminal is back.
    state.failed_file = kStandardInputName;
    state.failed_status = static_cast<StatusCode>(copy.Error());
    Halt(0);
  }
  OpenMessageWindow(state, kReadingNote);
  bool stopped = false;
  while (!stopped && copy.CopySome(kRound)) {
    while (KeyWaiting()) {
      if (ReadKeyCode() == keys::kEsc) stopped = true;
    }
  }
  CloseMessageWindow(state);
  if (copy.DiskFull()) {
    StatusCode code = doserr::kDiskFull;
    ShowMessage(state, 0, code,
                "Disk full: showing the first " + std::to_string(copy.Copied()) + " bytes");
  }
  SetPath(state.CurrentFile, kStandardInputName);
}

}  // namespace fvx::shell
