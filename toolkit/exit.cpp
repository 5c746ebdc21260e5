// The chain of exit routines, as DOS programs kept it: one slot (the head);
// a routine that installs itself remembers what it displaced and puts it
// back when it runs, which keeps the chain going.
//
// A routine may itself Halt (the shell's hook ends by halting with 0): that
// HaltRequest is caught here and only changes the code the rest of the
// chain sees, as a Halt inside an exit procedure did.
#include "toolkit/exit.h"

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ExitRoutine& Head() {
  static ExitRoutine without_session;
  if (!ToolkitSession::Active()) return without_session;
  return ToolkitSession::Current().State().exit_routine;
}
}  // namespace

void Halt(int code) { throw HaltRequest{code}; }

ExitRoutine InstallExitRoutine(ExitRoutine routine) {
  ExitRoutine displaced = std::move(Head());
  Head() = std::move(routine);
  return displaced;
}

void RunExitChain(int halt_code) {
  while (Head()) {
    ExitRoutine routine = std::move(Head());
    Head() = nullptr;
    try {
      routine(halt_code);
    } catch (const HaltRequest& request) {
      halt_code = request.code;
    }
  }
}

}  // namespace fvx
