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
// toolkit session's console is suspended, then resumed and repainted). Like system(3),
// the viewer ignores SIGINT and SIGQUIT while it waits: a Ctrl-C in the
// terminal stops the child, not the viewer.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>

#include "dos/dos_errors.h"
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

class ScopedIgnoreInterrupts {
 public:
  ScopedIgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~ScopedIgnoreInterrupts() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  ScopedIgnoreInterrupts(const ScopedIgnoreInterrupts&) = delete;
  ScopedIgnoreInterrupts& operator=(const ScopedIgnoreInterrupts&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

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

  if (state.before_child) {
    state.before_child();
  } else if (TerminalHandover().before) {
    TerminalHandover().before();
  }
  int error = 0;
  state.child_return_code = -1;
  {
    ScopedIgnoreInterrupts quiet;
    int pid = -1;
    error = SpawnChild(child, pid);
    if (error == 0) {
      const int status = WaitChild(pid);
      // WaitChild gives 128 + the signal for a child a signal ended.
      state.child_return_code = status >= 0 && status < 128 ? status : -1;
    }
  }
  if (null >= 0) close(null);
  if (state.after_child) {
    state.after_child();
  } else if (TerminalHandover().after) {
    TerminalHandover().after();
  }
  return error == 0 ? doserr::kOk : DosErrorFromExecErrno(error);
}

int ChildReturnCode() { return CurrentDosState().child_return_code; }

}  // namespace fvx
