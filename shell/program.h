// The program from start to end: screen set-up, the exit hook, the
// long-lived objects, the banner, the command line, the browse loop.
//
// RunProgram runs on the toolkit and DOS sessions its caller brought up
// (main's terminal, or a test's scripted console) and returns once the
// chain of exit routines has run. Every way out is a halt: the normal end
// halts with 0, no file to view with 119, a failed start-up with 153.
#pragma once

#include <string>
#include <vector>

#include "shell/command_line.h"
#include "toolkit/types.h"

namespace fvx::shell {

class Shell;

inline constexpr char kNoFileMessage[] = "No file selected for browsing.";
inline constexpr char kNoMemoryMessage[] =
    "Error initializing FVX - insufficient memory.";

// `args` are the command-line arguments in their DOS form (DosArguments),
// without the program's name; `settings` those read at start-up. Returns
// the halt code that ended the run (the
// process exit status is 0 whatever it is). A failure that escapes the
// program's code (an exception) ends it through the exit chain like a
// halt, with kHaltRunTimeError.
inline constexpr int kHaltRunTimeError = 255;
// When the file to view could not be opened, the program ends with "fvx:
// cannot open NAME: REASON" on standard error, once the terminal is back.
int RunProgram(const std::vector<std::string>& args, const StartOptions& options = {});

// The start-up steps after the toolkit's own, up to the end of the program;
// leaves by a halt. Tests call RunProgram.
[[noreturn]] void StartProgram(Shell& shell, const std::vector<std::string>& args,
                               const StartOptions& options = {});

// The line for a file the shell loop could not open, with the status its
// open left.
std::string OpenFailureLine(const std::string& name, StatusCode status);

// Build the long-lived objects in their order; false at the first that
// cannot be built.
bool SetupAll(Shell& shell);

// Decide the first file (CurrentFile, CurrentFileSize, FileMask) from the
// arguments; halts with 119 when there is none. A directory alone opens
// the file picker in it; a FIFO or a /proc file is copied and viewed
// under its own name, as standard input is.
void ReadCommandLine(Shell& shell, const std::vector<std::string>& args);

// The files viewed in turn after the first come from the current
// directory. Of `args` (DOS forms, as typed in `typed`), each one after the
// first whose path leads to another directory gets a line for standard
// error, before the terminal is taken; one whose path leads to the current
// directory itself is cut to its name, so that it is viewed in turn as the
// bare name would be.
std::vector<std::string> FurtherNamesElsewhere(std::vector<std::string>& args,
                                               const std::vector<std::string>& typed,
                                               const std::string& current_dir);

}  // namespace fvx::shell
