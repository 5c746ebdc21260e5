// Reading standard input at start-up; see standard_input_view.h.
//
// The copy runs on its own thread (dos/standard_input.h); the view opens
// as soon as there is a first screen to show and the Browser then shows
// the file as it grows. Until then a note stands in the middle of the
// screen, and the keys are looked at between short waits: Esc stops the
// copy (what came is viewed), F10 ends the program, and any other key is
// kept for the view.
#include "shell/standard_input_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "dos/dos.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "shell/status_line.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

namespace {

constexpr std::chrono::milliseconds kRound{5};
// A producer that writes a line now and then shows its first lines this
// long after its first byte, without waiting for a whole screen.
constexpr Milliseconds kFirstBytesWait{200};
constexpr KeyCode kF10 = 0x4400;
constexpr char kReadingNote[] = "Reading standard input";

// Whether the first `copied` bytes of the copy fill a screen of `rows`
// rows of `cols` columns: that many line ends, or as many bytes.
bool ScreenfulIn(const std::string& host, std::int64_t copied, int rows, int cols) {
  const std::int64_t screen = static_cast<std::int64_t>(rows) * cols;
  if (copied >= screen) return true;
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> bytes(static_cast<std::size_t>(copied));
  const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
  close(fd);
  int ends = 0;
  for (ssize_t i = 0; i < got; ++i) {
    const char c = bytes[static_cast<std::size_t>(i)];
    if (c == '\n' || c == '\r') ++ends;
  }
  return ends >= rows;
}

// Keys typed before the view: Esc stops the copy (true), F10 ends the
// program, the rest stay queued for the view in their order.
bool LookAtKeys(StandardInputCopy& copy) {
  const bool stop = EscTypedAhead([](const KeyPress& press) {
    if (press.key == kF10) Halt(0);
  });
  if (stop) copy.Stop();
  return stop;
}

// Waits for the first screen; false when the copy could not even be made
// (the end then tells why).
bool FirstScreen(ShellState& state, StandardInputCopy& copy, const std::string& note) {
  if (copy.HostFile().empty() || copy.Error() != 0) {
    state.failed_file = copy.DosName();
    state.failed_status = static_cast<StatusCode>(copy.Error());
    return false;
  }
  const int rows = ScreenRows() - 3;  // the Browser's text rows
  const int cols = ScreenCols() - 1;
  OpenMessageWindow(state, note);
  Milliseconds first_byte{-1};
  while (!copy.WaitDone(kRound)) {
    if (LookAtKeys(copy)) break;
    const std::int64_t copied = copy.Copied();
    if (copied == 0) continue;
    const Milliseconds now = MonotonicMs();
    if (first_byte < Milliseconds{0}) first_byte = now;
    if (now - first_byte >= kFirstBytesWait || ScreenfulIn(copy.HostFile(), copied, rows, cols)) {
      break;
    }
  }
  CloseMessageWindow(state);
  return true;
}

// What the copy says when it stopped early: "WHAT cut short ...", or "".
std::string CutShortNote(const StandardInputCopy& copy) {
  if (!copy.Done() || copy.CutShort().empty()) return {};
  const std::string what =
      copy.DosName() == kStandardInputName ? std::string("Standard input") : copy.DosName();
  return CutShortLine(what, copy.Copied(), copy.CutShort());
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
  if (!FirstScreen(state, copy, kReadingNote)) Halt(0);
  state.StartNote = CutShortNote(copy);
  SetPath(state.CurrentFile, kStandardInputName);
}

void ReadStreamFile(Shell& shell, const std::string& dos_path) {
  ShellState& state = shell.state;
  state.standard_input = std::make_unique<StandardInputCopy>(dos_path);
  StandardInputCopy& copy = *state.standard_input;
  if (!FirstScreen(state, copy, "Reading " + LastName(copy.DosName()))) Halt(0);
  state.StartNote = CutShortNote(copy);
  SetPath(state.CurrentFile, copy.DosName());
  if (copy.Done() && copy.Copied() == 0 && !copy.FromFifo()) state.standard_input.reset();
}

void WatchStandardInput(ShellState& state, Browser& browser) {
  StandardInputCopy* copy = state.standard_input.get();
  if (copy == nullptr || copy->Done() || browser.FileName() != UpcaseString(copy->DosName())) {
    return;
  }
  browser.SetGrowthHook({[copy] { return !copy->Done(); },
                         [&state, copy] {
                           const std::string note = CutShortNote(*copy);
                           if (note.empty()) return;
                           StatusCode code = 0;
                           ShowMessage(state, 0, code, note);
                         },
                         kReadingLabel});
}

}  // namespace fvx::shell
