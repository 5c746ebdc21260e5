// The fvx program: bring up the terminal and the DOS layer, run the viewer
// on the command line's arguments. Every way out ends with exit status 0.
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
    fvx::ToolkitSession session(std::make_unique<fvx::TerminalConsole>());
    fvx::DosSession dos;
    fvx::shell::RunProgram(fvx::DosArguments(argc, argv), *settings);
  } catch (const std::exception& failure) {
    // The terminal or the drives could not be brought up: there is no
    // screen to say it on.
    std::cerr << "fvx: " << failure.what() << '\n';
  }
  return 0;
}
