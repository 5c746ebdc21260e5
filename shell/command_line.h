// The command line of fvx, read before anything else happens: the options
// and the names to view.
//
//   fvx [--no-banner] [FILE...]     view FILE (then the others, in turn)
//   fvx [--no-banner] MASK          pick a file among those MASK matches
//   COMMAND | fvx [-]               view what COMMAND writes, as STDIN
//   fvx --follow FILE | +F FILE     view FILE following its growth
//   fvx --help | -h | --version
//
// Options may stand anywhere before "--", which ends them, so that
// `fvx -- --help` views a file of that name. "-" alone is standard input.
// --help and --version answer on standard output without taking the
// terminal; a mistake gets one line for standard error. The process exit
// status is 0 in every case, as for every end of the program.
#pragma once

#include <string>
#include <vector>

#include "shell/settings.h"

namespace fvx::shell {

// How the program starts, beside the names it views.
struct StartOptions {
  bool banner = true;           // show the start-up banner
  bool standard_input = false;  // view a copy of standard input as STDIN
  bool follow = false;          // the first view starts in follow mode
  Settings settings;            // what the environment asks for
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  StartOptions start;
  std::vector<std::string> names;  // as typed, for DosArguments
  std::string refusal;             // kRefuse: the line for standard error
};

// `words` are the arguments after the program's name. Without names, a
// standard input that is not a terminal is viewed, and then without the
// banner.
CommandLine ParseCommandLine(const std::vector<std::string>& words, bool stdin_is_terminal);

// What --help and --version print (each ends with a newline).
std::string UsageText();
std::string VersionText();

}  // namespace fvx::shell
