// The fvx program: read the command line and the settings while the
// terminal is still the user's (answering --help and --version, and
// refusing what cannot be used, on standard output and error; with
// standard input to view and standard output no terminal, only copying the
// one to the other), then bring
// up the DOS layer, which tells what it cannot use (a drive of FVX_DRIVES,
// an argument on no drive) on standard error too, and only then take the
// terminal and run the viewer. Every way out ends with exit status 0.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/standard_input.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "toolkit/terminal_console.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
  using fvx::shell::CommandLine;
  const CommandLine line = fvx::shell::ParseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), fvx::StandardInputIsTerminal());
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::cout << fvx::shell::UsageText();
      return 0;
    case CommandLine::Action::kVersion:
      std::cout << fvx::shell::VersionText();
      return 0;
    case CommandLine::Action::kRefuse:
      std::cerr << line.refusal << '\n';
      return 0;
    case CommandLine::Action::kRun:
      break;
  }
  if (line.start.standard_input && !fvx::StandardOutputIsTerminal()) {
    // What comes in goes out, as through any pager whose output is no
    // terminal (`git log | fvx | cat`).
    if (!fvx::CopyStandardInputToOutput()) {
      std::cerr << "fvx: standard input could not be copied to standard output\n";
    }
    return 0;
  }
  fvx::shell::StartOptions start = line.start;
  const fvx::SettingReport report = fvx::shell::ReadSettings(start.settings);
  for (const std::string& text : report.Lines()) std::cerr << text << '\n';
  if (report.Refused()) return 0;
  start.banner = start.banner && start.settings.banner;
  start.settings.charset =
      fvx::shell::CharsetChoiceInLocale(start.settings.charset, fvx::shell::LocaleIsUtf8());
  try {
    fvx::DosSession dos;
    std::vector<const char*> names{argv[0]};
    for (const std::string& name : line.names) names.push_back(name.c_str());
    std::vector<std::string> args =
        fvx::DosArguments(static_cast<int>(names.size()), names.data());
    bool stop = false;
    for (const fvx::StartupProblem& problem : dos.Problems()) {
      std::cerr << "fvx: " << problem.text << '\n';
      stop = stop || problem.stops;
    }
    if (stop) return 0;
    for (const std::string& text :
         fvx::shell::FurtherNamesElsewhere(args, line.names, fvx::CurrentDirectory())) {
      std::cerr << text << '\n';
    }
    fvx::ToolkitSession session(std::make_unique<fvx::TerminalConsole>("FVX"));
    fvx::shell::RunProgram(args, start);
  } catch (const std::exception& failure) {
    // The terminal or the drives could not be brought up: there is no
    // screen to say it on.
    std::cerr << "fvx: " << failure.what() << '\n';
  }
  return 0;
}
