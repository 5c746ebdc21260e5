// The directory chooser: the shell's directory picker, built once at
// start-up and shown for a drive when the user asks to change directory.
#pragma once

#include <string>

namespace fvx::shell {

class Shell;
struct ShellState;

// Build the directory picker in the pick-list colours; false when memory
// does not suffice.
bool SetupDirectoryChooser(ShellState& state);

// Show the directory tree of `drive` (its letter, any case) and give the
// directory the user picked ("C:\DOCS", "C:\" for a root), or empty when the
// user left with Esc or the drive has no tree.
std::string PickDirectory(Shell& shell, char drive);

}  // namespace fvx::shell
