// Starting child programs with posix_spawn; see dos_spawn.h.
#include "dos/dos_spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

// Starts child programs and does the work around that: finding the program, building its
// environment and splitting a command line into words. A caller fills a ChildSpec, SpawnChild
// turns it into posix_spawn file actions and attributes, and the pid it hands back goes to
// WaitChild, which reaps the child. The searches return an empty string when nothing fits. Nothing
// here keeps state between calls; the environment and PATH are read afresh each time.
extern char** environ;

namespace fvx {

namespace {

// The pointers borrow from `strings`, which must outlive the result and stay unchanged. The
// closing null is the end mark that argv and envp need.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

int SpawnChild(const ChildSpec& child, int& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);

  const int std_fds[3] = {child.stdin_fd, child.stdout_fd, child.stderr_fd};
  // A negative descriptor adds no action, so the child keeps the parent's. The dup2 copy loses
  // close-on-exec, so a descriptor opened with O_CLOEXEC still reaches the child under its target
  // number.
  for (int target = 0; target < 3; ++target) {
    if (std_fds[target] >= 0) posix_spawn_file_actions_adddup2(&actions, std_fds[target], target);
  }
  // Actions run in the order added: a `from` of 0 to 2 here means the stream already redirected
  // above.
  for (const auto& [from, to] : child.inherit) posix_spawn_file_actions_adddup2(&actions, from, to);
  if (!child.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.cwd.c_str());

  // The child starts with the default dispositions of the signals a
  // terminal program tends to ignore or catch, and nothing blocked.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    sigaddset(&defaults, sig);
  }
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  // A new session brings its own process group, so it takes precedence over new_process_group.
  if (child.new_session) {
    flags |= POSIX_SPAWN_SETSID;
  } else if (child.new_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  auto argv = CStrings(child.argv);
  auto envp = CStrings(child.env);
  pid_t started = -1;
  const int rc = posix_spawn(&started, child.program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // Failure is told by the returned error number, not by errno; `pid` is then -1.
  pid = rc == 0 ? started : -1;
  return rc;
}

int WaitChild(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by a signal is reported as shells do: SIGTERM, 15, gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& remove,
                                          const std::vector<std::string>& set) {
  std::vector<std::string> names = remove;
  // Names about to be set are dropped from the inherited entries too, so "A=1" replaces an old
  // "A=0" rather than standing beside it.
  for (const auto& assignment : set) names.push_back(assignment.substr(0, assignment.find('=')));
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::find(names.begin(), names.end(), name) == names.end()) env.emplace_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

std::string FindOnPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets a trailing empty entry count: "/bin:" tries "/bin", then ".".
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FindHelperProgram(std::string_view name) { return FindHelperProgram(name, ProgramDirectory()); }

std::string FindHelperProgram(std::string_view name, const std::string& dir) {
  // For a `dir` of "/opt/bin" this tries /opt/bin first, then /opt/bin/../libexec/fvx.
  for (const char* place : {"/", "/../libexec/fvx/"}) {
    const std::string candidate = dir + place + std::string(name);
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::vector<CommandWord> SplitCommandLine(std::string_view line) {
  std::vector<CommandWord> words;
  CommandWord word;
  bool in_word = false;
  bool in_quotes = false;
  for (char c : line) {
    // Quotes are dropped but start a word, and may open in the middle of one: a"b c"d gives the
    // single word ab cd, and "" gives an empty word.
    if (c == '"') {
      in_quotes = !in_quotes;
      in_word = true;
      word.quoted = true;
    } else if ((c == ' ' || c == '\t') && !in_quotes) {
      if (in_word) words.push_back(std::move(word));
      word = CommandWord{};
      in_word = false;
    } else {
      word.text += c;
      in_word = true;
    }
  }
  // The last word has no blank after it to end it; an unclosed quote runs to the end of the line.
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  for (CommandWord& word : SplitCommandLine(line)) words.push_back(std::move(word.text));
  return words;
}

}  // namespace fvx
