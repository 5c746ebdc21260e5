// A program running in a detached tmux session of its own, for end-to-end
// tests of the real binaries on a real terminal.
//
//   TmuxSession tmux(BuildPath("fvx") + " README.TXT");
//   ASSERT_TRUE(tmux.WaitForText("Line:"));
//   tmux.SendKeys({"F10"});
//   ASSERT_TRUE(tmux.WaitForExit());
//   EXPECT_EQ(tmux.ExitStatus(), 0);
//
// Each session has a private server (`tmux -L fvx-test-<pid>-<n> -f
// /dev/null`), so tests run in parallel and never touch the user's tmux.
// The program runs as `sh -c 'COMMAND; echo EXIT:$? > FILE; exec sleep ...'`:
// the pane stays after the program ends, so a test can still capture what
// the terminal shows then. The destructor kills the server.
//
// Only the standard library is used here (tmux runs through std::system),
// so the tests stay free of POSIX headers.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fvx::test {

class TmuxSession {
 public:
  struct Options {
    int cols = 80;
    int rows = 25;
    std::string term;   // TERM for the program; empty: as tmux sets it
    std::vector<std::pair<std::string, std::string>> env;
    std::string cwd;    // working directory; empty: the test's
  };

  explicit TmuxSession(const std::string& command) : TmuxSession(command, Options{}) {}
  TmuxSession(const std::string& command, const Options& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether tmux is installed (tests skip without it).
  static bool Available();
  // FVX_BUILD_DIR/name (the build directory the tests were built in).
  static std::string BuildPath(const std::string& name);
  // `text` quoted for sh.
  static std::string Quote(std::string_view text);

  // Keys by tmux's names ("F1", "C-F7", "M-x", "KP*", "Escape", "BSpace").
  void SendKeys(std::initializer_list<std::string> keys);
  // Text typed as it is (send-keys -l).
  void SendText(std::string_view text);
  // Raw bytes, as a terminal would send them (send-keys -H), e.g. mouse
  // reports.
  void SendBytes(std::string_view bytes);

  // Resize the window (and the pane in it), as a user dragging the
  // terminal's corner would.
  void Resize(int cols, int rows);

  // The pane as text, one string per row (trailing blanks removed); with
  // `escapes`, with the colour and attribute sequences (capture-pane -e).
  std::vector<std::string> Rows(bool escapes = false) const;
  std::string Text(bool escapes = false) const;   // rows joined by "\n"

  // A tmux format of the pane (display-message -p), e.g. "#{alternate_on}"
  // or "#{mouse_any_flag}": the terminal modes the program left set.
  std::string Format(const std::string& format) const;

  // Poll the pane until it contains `text`; false at the deadline.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Wait until the program has ended; false at the deadline.
  bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The program's exit status, once it has ended.
  std::optional<int> ExitStatus() const;

  const std::string& Socket() const { return socket_; }

 private:
  // Run one tmux command on this server; its standard output.
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
  std::string dir_;         // scratch files of this session
  std::string exit_file_;
};

}  // namespace fvx::test
