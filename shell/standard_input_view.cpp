// Reading standard input at start-up; see standard_input_view.h.
//
// The copy and the keys take turns: each round copies what has come (or
// waits a little for it), then looks for an Esc, so an input that never
// ends (`tail -f`) can still be stopped and viewed.
#include "shell/standard_input_view.h"

#include <chrono>
#include <memory>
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

// Copies until the input ends or Esc; false when the copy could not even
// be made (the end then tells why).
bool Copy(ShellState& state, StandardInputCopy& copy, const std::string& note) {
  if (copy.HostFile().empty() || copy.Error() != 0) {
    state.failed_file = copy.DosName();
    state.failed_status = static_cast<StatusCode>(copy.Error());
    return false;
  }
  OpenMessageWindow(state, note);
  bool stopped = false;
  while (!stopped && copy.CopySome(kRound)) {
    while (KeyWaiting()) {
      if (ReadKeyCode() == keys::kEsc) stopped = true;
    }
  }
  CloseMessageWindow(state);
  return true;
}

// The last name of a DOS path.
std::string LastName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string CutShortLine(const std::string& what, long long bytes, const std::string& reason) {
  return what + " cut short at " + std::to_string(bytes) + " bytes: " + reason;
}

void ReadStandardInput(Shell& shell) {
  ShellState& state = shell.state;
  state.standard_input = std::make_unique<StandardInputCopy>();
  StandardInputCopy& copy = *state.standard_input;
  // Nowhere to copy to: the end tells why, once the terminal is back.
  if (!Copy(state, copy, kReadingNote)) Halt(0);
  if (!copy.CutShort().empty()) {
    state.StartNote = CutShortLine("Standard input", copy.Copied(), copy.CutShort());
  }
  SetPath(state.CurrentFile, kStandardInputName);
}

void ReadStreamFile(Shell& shell, const std::string& dos_path) {
  ShellState& state = shell.state;
  state.standard_input = std::make_unique<StandardInputCopy>(dos_path);
  StandardInputCopy& copy = *state.standard_input;
  if (!Copy(state, copy, "Reading " + LastName(copy.DosName()))) Halt(0);
  if (!copy.CutShort().empty()) {
    state.StartNote = CutShortLine(copy.DosName(), copy.Copied(), copy.CutShort());
  }
  SetPath(state.CurrentFile, copy.DosName());
  if (copy.Copied() == 0 && !copy.FromFifo()) state.standard_input.reset();
}

}  // namespace fvx::shell
