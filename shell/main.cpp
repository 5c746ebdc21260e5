// The fvx program: bring up the DOS layer, read the command line, then take
// the terminal and run the viewer on the arguments. Every way out ends with
// exit status 0.
//
// The DOS layer comes first so that what it cannot use (a drive of
// FVX_DRIVES, an argument on no drive) is told on standard error while the
// user's screen is still there, and a problem that stops the program does
// so before the terminal is ever taken.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "shell/program.h"
#include "shell/settings.h"
#include "dos/dos.h"
#include "toolkit/terminal_console.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  // Settings are checked before the terminal is taken, so that what is
  // wrong with them stays readable on standard error.
  const std::optional<fvx::shell::Settings> settings = fvx::shell::ReadSettings(std::cerr);
  if (!settings) return 0;
  try {
    fvx::DosSession dos;
    const std::vector<std::string> args = fvx::DosArguments(argc, argv);
    bool stop = false;
    for (const fvx::StartupProblem& problem : dos.Problems()) {
      std::cerr << "fvx: " << problem.text << '\n';
      stop = stop || problem.stops;
    }
    if (stop) return 0;
    fvx::ToolkitSession session(std::make_unique<fvx::TerminalConsole>());
    fvx::shell::RunProgram(args, *settings);
  } catch (const std::exception& failure) {
    // The terminal or the drives could not be brought up: there is no
    // screen to say it on.
    std::cerr << "fvx: " << failure.what() << '\n';
  }
  return 0;
}
