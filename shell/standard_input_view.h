// Standard input as the file to view: the start-up's step when the command
// line asks for it, in place of the file named on it.
#pragma once

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {

class Shell;
struct ShellState;

// Start the copy of standard input (dos/standard_input.h) and wait, with
// the note "Reading standard input" in the middle of the screen, until
// there is a first screen to show: a screenful of lines, the end of the
// input, or a moment after its first bytes. Esc stops the copy and what
// came is viewed; F10 ends the program. CurrentFile becomes STDIN. When
// the copy cannot be made the program ends, and says why on standard
// error.
void ReadStandardInput(Shell& shell);

// After STDIN was opened: while its copy runs, the Browser shows it grow
// and the top line says "Reading"; a copy ended by a full disk says so.
void WatchStandardInput(ShellState& state, Browser& browser);

}  // namespace fvx::shell
