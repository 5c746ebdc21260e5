// Standard input as the file to view: the start-up's step when the command
// line asks for it, in place of the file named on it.
#pragma once

namespace fvx::shell {

class Shell;

// Copy standard input (dos/standard_input.h) with the note "Reading
// standard input" in the middle of the screen; Esc stops the copy and what
// came is viewed. CurrentFile becomes STDIN. When the copy cannot be made
// the program ends, and says why on standard error.
void ReadStandardInput(Shell& shell);

}  // namespace fvx::shell
