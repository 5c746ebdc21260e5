// The browse loop: open the current file, let the Browser run, act on the
// command it hands back, repeat until the program is to end.
//
// The Browser handles every movement, search, marker and block command
// itself. Its run ends only on Esc, on an error that stays standing, or on
// one of the shell's commands below, which the shell's key bindings produce.
#pragma once

#include <string>

#include "services/shell_services.h"
#include "toolkit/types.h"

namespace fvx {
class Browser;
struct FileNameRequest;
}  // namespace fvx

namespace fvx::shell {

class Shell;

// The shell's commands, as the Browser hands them back (206, F6, and 208,
// Ctrl-F7, are in the Browser's own table and defined there; 210, Ctrl-F9,
// which a member view acts on too, in shell_services.h).
inline constexpr CommandCode cmdExitProgram = 200;         // F10, Alt-X
inline constexpr CommandCode cmdChangeDirectory = 201;     // F5
inline constexpr CommandCode cmdPickFile = 203;            // F3
inline constexpr CommandCode cmdNewMask = 204;             // F4
inline constexpr CommandCode cmdMemoryReport = 205;        // F9
inline constexpr CommandCode cmdStopMarkedFiles = 207;     // Del
inline constexpr CommandCode cmdHelp = 209;                // F1
inline constexpr CommandCode cmdHexSearchUpper = 211;      // H
inline constexpr CommandCode cmdHexSearchLower = 212;      // h

// The Browser's budget is the largest free block less what the rest of the
// program keeps for itself.
inline constexpr std::int32_t kBrowserReserve = 24576;

inline constexpr char kNewMaskPrompt[] = "New file list mask: ";

// Add the shell's key bindings, build the Browser in the frame between the
// status lines, and install the shell's hooks. False when the budget is
// negative or the Browser cannot be built.
bool SetupBrowser(Shell& shell);

// Hex display for the extensions of programs and archives, and for a name
// without an extension whose first page holds a NUL byte; text otherwise.
void ChooseViewMode(Browser& browser, const std::string& name);

// The file chooser's question for a file to view (start-up, F3, F6).
FileNameRequest PickFileRequest();
// The file chooser on that question into `name`; false when nothing was
// chosen (Esc, F10 with marked files, a file gone before it was checked).
bool ChooseFile(Shell& shell, std::string& name);

// Run until the program is to end. True when it ended with no status left
// standing in the Browser; a failed open returns false at once (the Browser
// has shown its message).
bool ShellLoop(Shell& shell);

}  // namespace fvx::shell
