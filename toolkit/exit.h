// Ending the program: Halt throws; main catches it and runs the chain of exit
// routines, the head first. Each routine is taken off the chain before it
// runs; a routine that displaced another puts it back to keep the chain
// going (the DOS exit-procedure idiom). The process exit status is 0 always.
#pragma once

#include <functional>

namespace fvx {

struct HaltRequest {
  int code = 0;
};

[[noreturn]] void Halt(int code);

using ExitRoutine = std::function<void(int& halt_code)>;

// Put a routine at the head of the chain; returns the one it displaced.
ExitRoutine InstallExitRoutine(ExitRoutine routine);
// Run the chain until it is empty, starting with `halt_code`. A routine
// gets the code by reference and may change it for the routines after it; a
// Halt inside a routine is caught here and only changes the code.
void RunExitChain(int halt_code);

}  // namespace fvx
