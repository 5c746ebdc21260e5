// A test fixture for the real fvx in tmux: a temporary directory that is
// drive C and the working directory, fvx started there in a UTF-8 locale,
// and the waits and row reads that every end-to-end test of it needs.
//
//   class ViewerE2e : public FvxTmuxTest {
//    protected:
//     ViewerE2e() : FvxTmuxTest("fvx-e2e-viewer") {}
//   };
//   TEST_F(ViewerE2e, Pages) {
//     ASSERT_NO_FATAL_FAILURE(OpenPastBanner("LINES.TXT"));
//     T().SendKeys({"PgDn"});
//     ...
//     ASSERT_NO_FATAL_FAILURE(End());
//   }
//
// After fvx the pane's shell prints "fvx ended: STATUS" and stays, as a
// user's shell would: the pane then shows the terminal as fvx left it, and
// the status is read off the screen. Tests with other needs (the terminal's
// settings saved around the program, another program) start their session
// with Start and keep the rest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace fvx::test {

class FvxTmuxTest : public ::testing::Test {
 public:
  // fvx quoted for sh, from the build directory.
  static std::string Fvx();

 protected:
  struct LaunchOptions {
    // Working directory; empty: the fixture's directory.
    std::string cwd;
    // Whether FVX_DRIVES makes the fixture's directory drive C.
    bool drive_c = true;
    // More environment, after LANG, LC_ALL and FVX_DRIVES.
    std::vector<std::pair<std::string, std::string>> env;
    // The program to start, quoted for sh; empty: the build's fvx.
    std::string program;
    // Shell commands run first in the shell that then becomes fvx (limits,
    // traps); empty: fvx is started directly.
    std::string before;
    // The terminal's size.
    int cols = 80;
    int rows = 25;
  };

  // `temp_prefix` names the fixture's directory under the system's
  // temporary directory.
  explicit FvxTmuxTest(const std::string& temp_prefix) : temp_(temp_prefix) {}

  // Skips the test where tmux is not installed.
  void SetUp() override;

  // `command` in a tmux session of its own.
  void Start(const std::string& command, const TmuxSession::Options& options);
  // fvx ARGUMENTS, as described at the top.
  void LaunchFvx(const std::string& arguments, const LaunchOptions& launch);
  void LaunchFvx(const std::string& arguments) { LaunchFvx(arguments, LaunchOptions{}); }
  // Past the banner: wait for it, out of its deaf time, press Enter.
  void PassBanner();
  // LaunchFvx and PassBanner, and on the first screen of the file.
  void OpenPastBanner(const std::string& arguments, const LaunchOptions& launch);
  void OpenPastBanner(const std::string& arguments) { OpenPastBanner(arguments, LaunchOptions{}); }
  // F10, and the shell has the terminal back with status 0.
  void End();

  TmuxSession& T() { return *tmux_; }
  // Screen row `row` (from 1); empty past the pane's last row.
  std::string Row(int row);
  // Wait for `text` on the screen; failing, the screen is shown.
  void Expect(const std::string& text);
  // Keys one after another, 150 ms apart, so that Esc and the next key are
  // not read as one Alt key.
  void SendOneByOne(std::initializer_list<std::string> keys);
  // Whether a member view's temporary directory ("!$!...") is left
  // anywhere below the fixture's directory.
  bool TempDirectoryLeft() const;
  TempDir temp_;
  const std::filesystem::path dir_ = temp_.Path();
  std::unique_ptr<TmuxSession> tmux_;
};

}  // namespace fvx::test
