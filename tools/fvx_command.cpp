// fvx-command: the command interpreter the viewer runs as "/C LINE".
//
// It is deliberately not a shell. LINE is split at blanks, a stretch in
// double quotes staying one word (without its quotes); the words ">",
// ">>" and "<", each followed by a file, are the only redirections (a name
// such as "A>B" is an ordinary argument, and a second redirection of the
// same stream refuses the line, so a name that happens to be ">" cannot
// send output somewhere else unnoticed). A redirection opens without
// blocking and takes only a regular file, NUL or CON, under a name DOS
// could create. Each argument that is a DOS path (a drive letter and ":")
// becomes its host path through the drive table in FVX_DRIVES and the 8.3
// view; one that would leave its drive refuses the line. The first word is the program, in lower case, found beside this
// program or on PATH, and it replaces this process: its exit status is the
// interpreter's. A quoted word is always a plain argument, as it stands:
// never a redirection, never a path to turn into a host path. Nothing else
// in LINE means anything.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_spawn.h"

namespace {

constexpr int kRefused = 1;
constexpr int kNotFound = 127;

struct Redirection {
  std::string target;  // empty: none
  fvx::RedirectKind kind = fvx::RedirectKind::kInput;
};

struct CommandLine {
  std::vector<fvx::CommandWord> words;
  Redirection in, out;
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "fvx-command: %s\n", message.c_str());
  return false;
}

bool Parse(const std::string& line, CommandLine& cmd) {
  const auto words = fvx::SplitCommandLine(line);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i].text;
    if (words[i].quoted || (w != ">" && w != ">>" && w != "<")) {
      cmd.words.push_back(words[i]);
      continue;
    }
    if (i + 1 >= words.size()) return Fail("redirection without a file");
    Redirection& r = w == "<" ? cmd.in : cmd.out;
    if (!r.target.empty()) return Fail("the same stream is redirected twice");
    r.target = words[++i].text;
    r.kind = w == "<" ? fvx::RedirectKind::kInput
                      : (w == ">>" ? fvx::RedirectKind::kAppend : fvx::RedirectKind::kOutput);
  }
  return true;
}

bool IsDosPath(const std::string& word) {
  return word.size() >= 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

// Puts a redirection in place on descriptor `slot`, through the DOS
// layer's rules: NUL is /dev/null and CON the stream as it is; anything
// else must be a regular file on a drive (a FIFO would block the open or
// the program, a device could be anything) under a name DOS could hold.
bool Redirect(const Redirection& r, int slot) {
  if (r.target.empty()) return true;
  int fd = -1;
  if (const fvx::DosError error = fvx::OpenRedirection(r.target, r.kind, fd); error != 0) {
    return Fail("cannot redirect to " + r.target + " (DOS error " + std::to_string(error) + ")");
  }
  if (fd < 0) return true;  // CON
  const bool ok = dup2(fd, slot) == slot;
  close(fd);
  return ok || Fail("cannot redirect to " + r.target);
}

// The program of the first word: a DOS path through the drive table, else
// the name in lower case beside this program, then on PATH; a name ending
// in .EXE, .COM or .BAT is also tried without it.
std::string FindProgram(const std::string& word) {
  if (IsDosPath(word) || word.find('\\') != std::string::npos || word.find('/') != std::string::npos) {
    return fvx::HostPath(word);
  }
  std::string name;
  for (char c : word) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> candidates = {name};
  for (const char* ext : {".exe", ".com", ".bat"}) {
    if (name.size() > 4 && name.ends_with(ext)) candidates.push_back(name.substr(0, name.size() - 4));
  }
  for (const auto& candidate : candidates) {
    const std::string beside = fvx::ProgramDirectory() + "/" + candidate;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    const std::string found = fvx::FindOnPath(candidate);
    if (!found.empty()) return found;
  }
  return {};
}

int Run(const std::string& line) {
  CommandLine cmd;
  if (!Parse(line, cmd)) return kRefused;
  if (cmd.words.empty()) return 0;  // an empty line does nothing

  fvx::DosSession session;  // drives from FVX_DRIVES, directory from the working directory
  std::vector<std::string> argv = {cmd.words[0].text};
  for (std::size_t i = 1; i < cmd.words.size(); ++i) {
    const std::string& w = cmd.words[i].text;
    if (cmd.words[i].quoted || !IsDosPath(w)) {
      argv.push_back(w);
      continue;
    }
    std::string host = fvx::HostPath(w);
    if (host.empty()) {
      Fail("invalid drive or path: " + w);
      return kRefused;
    }
    argv.push_back(std::move(host));
  }
  const std::string program = FindProgram(cmd.words[0].text);
  if (program.empty()) {
    Fail("bad command or file name: " + cmd.words[0].text);
    return kNotFound;
  }
  if (!Redirect(cmd.in, STDIN_FILENO) || !Redirect(cmd.out, STDOUT_FILENO)) return kRefused;

  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  execv(program.c_str(), cargv.data());
  Fail("cannot run " + cmd.words[0].text);
  return kNotFound;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::string(argv[1]) != "/C" && std::string(argv[1]) != "/c")) {
    std::fprintf(stderr, "usage: fvx-command /C LINE\n");
    return kRefused;
  }
  std::string line;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) line += ' ';
    line += argv[i];
  }
  return Run(line);
}
