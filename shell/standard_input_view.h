// Standard input as the file to view: the start-up's step when the command
// line asks for it, in place of the file named on it; and the same for a
// file named on it that can only be read as a stream (a FIFO, a /proc file).
#pragma once

#include <string>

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
// error. A copy that stopped before the input's end leaves "Standard input
// cut short at N bytes: REASON" to be said once the view is up
// (ShellState::StartNote), or when it stops, if that is later.
void ReadStandardInput(Shell& shell);

// The same for the stream file `dos_path` (ReadAsStream), with the note
// "Reading NAME" and CurrentFile its full DOS path. A regular file of
// which no byte came is really empty: it is viewed itself.
void ReadStreamFile(Shell& shell, const std::string& dos_path);

// The line said when a copy stopped early: "WHAT cut short at N bytes:
// REASON".
std::string CutShortLine(const std::string& what, long long bytes, const std::string& reason);

// After the copy's name was opened: while the copy runs, the Browser shows
// it grow and the top line says "Reading"; a copy cut short says so when
// it stops.
void WatchStandardInput(ShellState& state, Browser& browser);

}  // namespace fvx::shell
