// The tmux harness: see tmux_session.h.
#include "tests/support/tmux_session.h"

#include "tests/support/file_bytes.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fvx::test {

namespace {

namespace fs = std::filesystem;

// This process's id, without POSIX: /proc/self names it.
std::string ProcessId() {
  // The link's target is the bare process number, so its file name is the id. The error_code
  // overload keeps a missing /proc from throwing; the id is then "0".
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self", error);
  return error ? std::string("0") : self.filename().string();
}

// Numbers the sessions of this process. Together with the process id it makes socket and directory
// names distinct, and being atomic it stays so when threads create sessions at once.
std::atomic<int> g_sessions{0};

}  // namespace

bool TmuxSession::Available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// Falls back to the current directory when the variable is not set.
std::string TmuxSession::BuildPath(const std::string& name) {
  const char* dir = std::getenv("FVX_BUILD_DIR");
  return (fs::path(dir != nullptr ? dir : ".") / name).string();
}

// Inside single quotes sh treats nothing as special except the closing quote, so each quote in the
// text closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Empty text
// becomes '', which is still one argument.
std::string TmuxSession::Quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The command goes into the script unquoted, so it may hold arguments and shell syntax; callers
// quote its parts themselves.
TmuxSession::TmuxSession(const std::string& command, const Options& options) {
  int n = g_sessions++;
  socket_ = "fvx-test-" + ProcessId() + "-" + std::to_string(n);
  dir_ = (fs::temp_directory_path() / socket_).string();
  // A directory left by an earlier process with the same id could hold an old exit file, which
  // ExitStatus would take for this program's.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  exit_file_ = (fs::path(dir_) / "exit").string();

  // Builds, for example, cd '/x' && env 'TERM=xterm' 'A=b' COMMAND. If cd fails the command is
  // skipped, and the status written to the exit file is that of cd.
  std::string program;
  if (!options.cwd.empty()) program += "cd " + Quote(options.cwd) + " && ";
  if (!options.term.empty() || !options.env.empty()) {
    program += "env";
    if (!options.term.empty()) program += " " + Quote("TERM=" + options.term);
    for (const auto& [name, value] : options.env) program += " " + Quote(name + "=" + value);
    program += " ";
  }
  program += command;
  // The shell stays (sleeping) after the program, so the pane keeps showing
  // what the terminal shows then; remain-on-exit would scroll it by a line.
  std::string script = program + "; echo EXIT:$? > " + Quote(exit_file_) + "; exec sleep 86400";
  // One level of quoting for each shell that reads the text: the exit file's name for this sh, the
  // script for the shell tmux starts, and the whole line for the one std::system starts.
  std::string shell = "sh -c " + Quote(script);

  Tmux("new-session -d -s main -x " +
       std::to_string(options.cols) + " -y " + std::to_string(options.rows) + " " +
       Quote(shell));
}

TmuxSession::~TmuxSession() {
  // The server goes first: Tmux redirects its output into dir_, so the directory must still exist
  // here.
  Tmux("kill-server");
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

// The arguments are pasted into a shell line, so callers must quote whatever is not fixed text.
// Each call overwrites the same output file, so calls on one session must not overlap.
std::string TmuxSession::Tmux(const std::string& arguments) const {
  fs::path out = fs::path(dir_) / "out";
  std::string line = "tmux -L " + Quote(socket_) + " -f /dev/null " + arguments + " > " +
                     Quote(out.string()) + " 2>/dev/null";
  int status = std::system(line.c_str());
  (void)status;   // a dead server is checked by the caller's expectations
  return FileBytes(out);
}

void TmuxSession::SendKeys(std::initializer_list<std::string> keys) {
  std::string arguments = "send-keys -t main";
  for (const std::string& key : keys) arguments += " " + Quote(key);
  Tmux(arguments);
}

// With -l tmux does not look up key names, so "Enter" is typed as five letters.
void TmuxSession::SendText(std::string_view text) {
  Tmux("send-keys -t main -l " + Quote(text));
}

void TmuxSession::SendBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string arguments = "send-keys -t main -H";
  for (char c : bytes) {
    // A plain char may be negative from 0x80 up, which would index before kHex. As unsigned, 0xE2
    // gives 14 and 2, written as "e2".
    auto byte = static_cast<unsigned char>(c);
    arguments += ' ';
    arguments += kHex[byte >> 4];
    arguments += kHex[byte & 15];
  }
  Tmux(arguments);
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux("resize-window -t main -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxSession::Rows(bool escapes) const {
  std::string text = Tmux(std::string("capture-pane -p -t main") + (escapes ? " -e" : ""));
  std::vector<std::string> rows;
  // getline takes the newline as the end of a row, so the last newline adds no empty row.
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

std::string TmuxSession::Text(bool escapes) const {
  std::string text;
  for (const std::string& row : Rows(escapes)) text += row + "\n";
  return text;
}

// Strips the newline tmux adds, and with it any blanks that end the value itself.
std::string TmuxSession::Format(const std::string& format) const {
  std::string text = Tmux("display-message -p -t main " + Quote(format));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Looks before it checks the clock, so even a zero timeout captures the pane once. Rows are joined
// by newlines, so text that wraps onto a second row is not found as one piece.
bool TmuxSession::WaitForText(std::string_view text,
                              std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (Text().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (ExitStatus()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<int> TmuxSession::ExitStatus() const {
  std::string text = FileBytes(exit_file_);
  if (text.rfind("EXIT:", 0) != 0) return std::nullopt;
  // The file can be read after the shell has created it but before the status is complete. With no
  // digits stoi throws, and the empty result makes WaitForExit poll again. The newline after the
  // number just ends the parse.
  try {
    return std::stoi(text.substr(5));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace fvx::test
