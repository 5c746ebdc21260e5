// Running a child program the way the viewer's DOS did: through the
// command interpreter with "/C", or directly.
//
// The interpreter is $COMSPEC, else fvx-command beside the running program
// (or in ../libexec/fvx from it, where it is installed).
// It gets [interpreter, "/C", line]: the whole line as one argument, so no
// shell ever parses it. It runs in the host directory of the current DOS
// directory, with FVX_DRIVES set to this session's drive table so that it
// sees the same drives, standard input and error on /dev/null, and the
// terminal handed over through the child-program hooks (by default the
// toolkit session's console is suspended, then resumed and repainted).
//
// The child runs in a process group of its own, so that it can be stopped,
// continued and ended as a whole (a shell script and what it runs, the
// unzipper and its unzip) while the viewer waits:
//   - SIGINT and SIGQUIT (Ctrl-C in the terminal) end the child's group,
//     not the viewer, as system(3) would have it;
//   - SIGTERM and SIGHUP end the child's group at once, then the viewer,
//     through the halt check, as they would at any other moment;
//   - SIGTSTP (Ctrl-Z in the terminal) stops the child's group and then
//     the viewer; when the shell continues the viewer, it continues the
//     group. A child that stops by itself stops the viewer the same way,
//     so the shell gets the terminal back and nothing waits for ever on a
//     child that cannot run.
// A group asked to end gets SIGTERM, so that it can remove what it was
// writing, and SIGKILL after a grace time.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "dos/dos_errors.h"
#include "dos/dos_printer.h"
#include "dos/dos_spawn.h"
#include "dos/dos_state.h"

namespace fvx {

namespace {

// A program named by the caller: a host path, a DOS path, or a name looked
// up beside the viewer and then on PATH.
std::string LocateProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  if (name.find('\\') != std::string::npos || (name.size() >= 2 && name[1] == ':')) return HostPath(name);
  const std::string helper = FindHelperProgram(name);
  if (!helper.empty()) return helper;
  return FindOnPath(name);
}

// What arrived while the child ran; set by the handlers below.
volatile std::sig_atomic_t g_end_signal = 0;     // SIGTERM or SIGHUP
volatile std::sig_atomic_t g_cancel_signal = 0;  // SIGINT or SIGQUIT
volatile std::sig_atomic_t g_stop_request = 0;   // SIGTSTP

extern "C" void OnChildEnd(int signal_number) { g_end_signal = signal_number; }
extern "C" void OnChildCancel(int signal_number) { g_cancel_signal = signal_number; }
extern "C" void OnChildStop(int) { g_stop_request = 1; }

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
constexpr int kCancelSignals[] = {SIGINT, SIGQUIT};
constexpr long kPollNanoseconds = 20'000'000;  // 20 ms between looks at the child
constexpr int kGracePolls = 100;                 // 2 s for the group to end on SIGTERM

// The handlers of the child's run, the dispositions before them put back
// when it ends.
class ChildRunSignals {
 public:
  ChildRunSignals() {
    g_end_signal = 0;
    g_cancel_signal = 0;
    g_stop_request = 0;
    for (int sig : kEndSignals) Install(sig, OnChildEnd);
    for (int sig : kCancelSignals) Install(sig, OnChildCancel);
    Install(SIGTSTP, OnChildStop);
  }
  ~ChildRunSignals() {
    for (int i = count_; i-- > 0;) sigaction(saved_[i].sig, &saved_[i].action, nullptr);
  }
  ChildRunSignals(const ChildRunSignals&) = delete;
  ChildRunSignals& operator=(const ChildRunSignals&) = delete;

 private:
  void Install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, &saved_[count_].action) == 0) saved_[count_++].sig = sig;
  }
  struct Saved {
    int sig = 0;
    struct sigaction action {};
  };
  Saved saved_[5];
  int count_ = 0;
};

void Nap() {
  timespec pause{0, kPollNanoseconds};
  nanosleep(&pause, nullptr);  // a signal cuts it short, which is what we want
}

// Stop as SIGTSTP's default would, until the shell continues the process.
void StopSelf() {
  struct sigaction stop_default {};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop_default, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

// SIGTERM to the group, SIGKILL when it has not ended within the grace
// time; the child's wait status.
int EndGroup(int pid) {
  kill(-pid, SIGTERM);
  kill(-pid, SIGCONT);  // a stopped group would not see the SIGTERM
  int status = 0;
  for (int i = 0; i < kGracePolls; ++i) {
    const int r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return status;
    Nap();
  }
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Waits for the child, answering the signals as described at the top; its
// wait status (-1 when it could not be waited for).
int WaitForChild(int pid) {
  int status = 0;
  for (;;) {
    if (g_end_signal != 0 || g_cancel_signal != 0) return EndGroup(pid);
    if (g_stop_request != 0) {
      g_stop_request = 0;
      kill(-pid, SIGTSTP);
      StopSelf();
      kill(-pid, SIGCONT);
      continue;
    }
    const int r = waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (r == pid && WIFSTOPPED(status)) {
      StopSelf();
      kill(-pid, SIGCONT);
      continue;
    }
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return -1;
    Nap();
  }
}

}  // namespace

namespace {
// Who holds the terminal: the UI layer registers how to give it up for a
// child and take it back. The DOS layer knows nothing of screens.
struct Handover {
  std::function<void()> before;
  std::function<void()> after;
};
Handover& TerminalHandover() {
  static Handover handover;
  return handover;
}
}  // namespace

void SetTerminalHandover(std::function<void()> before, std::function<void()> after) {
  TerminalHandover() = Handover{std::move(before), std::move(after)};
}

void SetChildProgramHooks(std::function<void()> before, std::function<void()> after) {
  DosState& state = CurrentDosState();
  state.before_child = std::move(before);
  state.after_child = std::move(after);
}

DosError RunCommand(const std::string& line, bool through_interpreter) {
  DosState& state = CurrentDosState();
  ChildSpec child;
  if (through_interpreter) {
    const char* comspec = std::getenv("COMSPEC");
    const std::string interpreter =
        comspec != nullptr && *comspec != '\0' ? std::string(comspec) : "fvx-command";
    child.program = LocateProgram(interpreter);
    child.argv = {interpreter, "/C", line};
  } else {
    child.argv = SplitCommandWords(line);
    if (child.argv.empty()) return doserr::kFileNotFound;
    // A plain program name in lower case, as the host spells its programs.
    std::string& name = child.argv[0];
    if (name.find_first_of("/\\:") == std::string::npos) {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    child.program = LocateProgram(name);
  }
  if (child.program.empty()) return doserr::kFileNotFound;
  child.env = ChildEnvironment({}, {"FVX_DRIVES=" + state.DrivesText()});
  const HostTarget here = state.Resolve(CurrentDirectory());
  if (here.IsDirectory()) child.cwd = here.host;
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  child.stdin_fd = null;
  child.stderr_fd = null;
  child.new_process_group = true;

  if (state.before_child) {
    state.before_child();
  } else if (TerminalHandover().before) {
    TerminalHandover().before();
  }
  int error = 0;
  state.child_return_code = -1;
  int end_signal = 0;
  {
    ChildRunSignals signals;
    int pid = -1;
    error = SpawnChild(child, pid);
    if (error == 0) {
      const int status = WaitForChild(pid);
      if (status != -1 && WIFEXITED(status)) state.child_return_code = WEXITSTATUS(status);
    }
    end_signal = g_end_signal;
  }
  if (null >= 0) close(null);
  if (state.after_child) {
    state.after_child();
  } else if (TerminalHandover().after) {
    TerminalHandover().after();
  }
  // The ending signal goes on to the handler it was meant for, and the
  // program ends as it would have outside the run.
  if (end_signal != 0) {
    raise(end_signal);
    RunHaltCheck();
  }
  return error == 0 ? doserr::kOk : DosErrorFromExecErrno(error);
}

int ChildReturnCode() { return CurrentDosState().child_return_code; }

}  // namespace fvx
