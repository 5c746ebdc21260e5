// Starting child programs without a shell.
//
// Every program the DOS layer starts (the command interpreter, lpr, unzip)
// gets an argument vector, never a command string, so no character of a
// name can change what runs. posix_spawn reports a failed exec as its
// result, which is how RunCommand tells "the interpreter ran" from "it could
// not be started".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fvx {

struct ChildSpec {
  std::string program;             // the file to execute (no PATH search)
  std::vector<std::string> argv;   // argv[0] included
  std::vector<std::string> env;    // the whole environment, "NAME=value"
  std::string cwd;                 // empty: the parent's
  // Descriptors placed as 0, 1, 2 in the child; -1 keeps the parent's.
  int stdin_fd = -1;
  int stdout_fd = -1;
  int stderr_fd = -1;
  // Descriptors to hand on: each `inherit[i].first` becomes number
  // `inherit[i].second` in the child (3 and up).
  std::vector<std::pair<int, int>> inherit;
  // A session of its own: no controlling terminal, so nothing it runs can
  // open /dev/tty to ask the user.
  bool new_session = false;
  // A process group of its own (ignored with new_session, which makes
  // one too): its whole group can be stopped, continued and ended at once
  // without touching the parent.
  bool new_process_group = false;
};

// A command line split at blanks and tabs into its words. A double quote
// begins or ends a stretch in which blanks are part of the word (the
// quotes themselves are dropped), so "MY FILE.TXT" is one word; no other
// character has any meaning (no escapes).
struct CommandWord {
  std::string text;
  bool quoted = false;  // held a quote: a literal, never an operator
};
std::vector<CommandWord> SplitCommandLine(std::string_view line);
// The same, the words' texts alone.
std::vector<std::string> SplitCommandWords(std::string_view line);

// Starts the child; 0 and its pid, or the errno of the start.
int SpawnChild(const ChildSpec& child, int& pid);
// Waits for it: its exit status, or 128 + the signal that ended it.
int WaitChild(int pid);

// The process environment, with the named variables left out and the
// assignments in `set` ("NAME=value") put in their place.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& remove,
                                          const std::vector<std::string>& set = {});
// The first executable `name` in the directories of $PATH; empty if none.
std::string FindOnPath(std::string_view name);
// The directory of the running program (from /proc/self/exe).
std::string ProgramDirectory();
// A helper program of the viewer's (fvx-command, pkunzip): beside the
// running program, as in the build tree, else in ../libexec/fvx from it, as
// installed; empty when neither holds an executable of that name.
std::string FindHelperProgram(std::string_view name);
// The same lookup from the program directory `program_dir`.
std::string FindHelperProgram(std::string_view name, const std::string& program_dir);

}  // namespace fvx
