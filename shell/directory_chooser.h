// The directory chooser: the shell's directory picker, built once at
// start-up and shown for a drive when the user asks to change directory
// (F5 in a view), after which the file picker opens in the directory
// chosen.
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

// F5: the tree of CurrentDrive, then the file chooser's picker (an archive
// picked there shows its member list) on the chosen directory and
// FileMask. True with the file to view in CurrentFile; false when either
// was left without a choice (the view goes on). However the file picker
// ended, its marks are the files to browse next, and CurrentDir and
// CurrentDrive are where it ended.
bool ChangeDirectory(Shell& shell);

}  // namespace fvx::shell
