// The help window: a framed window over the linked-in help text, shown by
// F1 over the file and left with Esc.
#pragma once

namespace fvx::shell {

struct ShellState;

// Build the help window (columns 3 to 75, rows 4 to ScreenRows - 3) with
// its topic header and its two "more" indicators. False when it cannot be
// built.
bool SetupHelp(ShellState& state);
// Show topic 1 until the user leaves it; the screen under it comes back.
void ShowHelp(ShellState& state);

}  // namespace fvx::shell
