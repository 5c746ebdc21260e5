// Signal handlers of the terminal console; see terminal_signals.h.
//
// A handler can only reach static storage, so the flags, the terminal's
// descriptor, its saved settings and the crash's restore bytes are
// file-scope; the TerminalSignals object owns their lifetime and puts the
// dispositions it replaced back when it goes.
#include "toolkit/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

namespace fvx {

namespace {

constexpr int kEndingSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

volatile std::sig_atomic_t g_halt_signal = 0;
volatile std::sig_atomic_t g_stop_request = 0;
volatile std::sig_atomic_t g_continued = 0;

// Read by the crash handler. g_restore_length is set to 0 before the bytes
// change and to their length after, so a handler never reads half a copy.
int g_terminal_fd = -1;
constexpr std::size_t kRestoreCapacity = 512;
char g_restore[kRestoreCapacity];
volatile std::sig_atomic_t g_restore_length = 0;
struct termios g_saved_settings;
volatile std::sig_atomic_t g_settings_saved = 0;
volatile std::sig_atomic_t g_taken = 0;  // the console holds the terminal

struct Replaced {
  int signal_number;
  struct sigaction previous;
};
std::vector<Replaced> g_replaced;

extern "C" void OnEndingSignal(int signal_number) { g_halt_signal = signal_number; }
extern "C" void OnStopSignal(int) { g_stop_request = 1; }
extern "C" void OnContinue(int) { g_continued = 1; }

// Only async-signal-safe calls: write, tcsetattr, raise. SA_RESETHAND has
// put the default action back, so the raise ends the process.
extern "C" void OnCrashSignal(int signal_number) {
  const int fd = g_terminal_fd;
  if (fd >= 0 && g_taken != 0) {
    const char* bytes = g_restore;
    auto left = static_cast<std::size_t>(g_restore_length);
    while (left > 0) {
      const ssize_t written = write(fd, bytes, left);
      if (written <= 0) break;
      bytes += written;
      left -= static_cast<std::size_t>(written);
    }
    if (g_settings_saved != 0) tcsetattr(fd, TCSANOW, &g_saved_settings);
  }
  std::raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  Replaced replaced{signal_number, {}};
  if (sigaction(signal_number, &action, &replaced.previous) == 0) g_replaced.push_back(replaced);
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal_fd) {
  g_terminal_fd = terminal_fd;
  g_halt_signal = 0;
  g_stop_request = 0;
  g_continued = 0;
  // No SA_RESTART: a blocked read or poll returns, and the flag is seen.
  for (int signal_number : kEndingSignals) Install(signal_number, OnEndingSignal, 0);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Install(signal_number, OnEndingSignal, 0);
  }
  for (int signal_number : kCrashSignals) {
    Install(signal_number, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  }
  for (int signal_number : kIgnoredSignals) Install(signal_number, SIG_IGN, 0);
  Install(SIGTSTP, OnStopSignal, 0);
  Install(SIGCONT, OnContinue, SA_RESTART);
}

TerminalSignals::~TerminalSignals() {
  for (auto it = g_replaced.rbegin(); it != g_replaced.rend(); ++it) {
    sigaction(it->signal_number, &it->previous, nullptr);
  }
  g_replaced.clear();
  g_taken = 0;
  g_restore_length = 0;
  g_settings_saved = 0;
  g_terminal_fd = -1;
}

void TerminalSignals::SetCrashRestore(const std::string& bytes) {
  g_restore_length = 0;
  const std::size_t length = std::min(bytes.size(), kRestoreCapacity);
  std::memcpy(g_restore, bytes.data(), length);
  g_restore_length = static_cast<std::sig_atomic_t>(length);
}

void TerminalSignals::SetTerminalTaken(bool taken) { g_taken = taken ? 1 : 0; }

void TerminalSignals::SaveTerminalSettings() {
  g_settings_saved = 0;
  if (g_terminal_fd >= 0 && tcgetattr(g_terminal_fd, &g_saved_settings) == 0) {
    g_settings_saved = 1;
  }
}

int TerminalSignals::TakeHaltSignal() {
  const int signal_number = g_halt_signal;
  g_halt_signal = 0;
  return signal_number;
}

bool TerminalSignals::TakeStopRequest() {
  const bool requested = g_stop_request != 0;
  g_stop_request = 0;
  return requested;
}

bool TerminalSignals::TakeContinued() {
  const bool continued = g_continued != 0;
  g_continued = 0;
  return continued;
}

void TerminalSignals::StopNow() {
  struct sigaction stop_default = {};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  struct sigaction ours = {};
  sigaction(SIGTSTP, &stop_default, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  std::raise(SIGTSTP);  // the process stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 0;  // this continuation is the one being handled
}

}  // namespace fvx
