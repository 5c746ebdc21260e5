// The real fvx in tmux on files that grow: a pipe that delivers slowly is
// viewed while it comes and to its end, an endless one is searched and
// followed, a log written by a loop is followed line by line (Ctrl-Q E and
// --follow), and the copy of standard input is gone after F10.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class GrowingE2e : public FvxTmuxTest {
 protected:
  GrowingE2e() : FvxTmuxTest("fvx-e2e-growing") {}

  // `producer | fvx ARGUMENTS` in a shell of its own (which the
  // environment reaches whole), with the copies under copies_.
  void LaunchPiped(const std::string& producer, const std::string& arguments) {
    fs::create_directories(copies_);
    const std::string pipeline = producer + " | " + Fvx() + " \"$@\"";
    LaunchFvx(arguments, LaunchOptions{.env = {{"TMPDIR", copies_.string()}},
                                       .program = "sh -c " + TmuxSession::Quote(pipeline) + " sh"});
  }
  void AppendLog(const std::string& line) {
    std::ofstream(dir_ / "APP.LOG", std::ios::binary | std::ios::app) << line << "\n";
  }
  const fs::path copies_ = dir_ / "copies";
};

TEST_F(GrowingE2e, ASlowPipeShowsItsFirstLineBeforeItEndsAndItsLastAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(LaunchPiped(
      "(for i in $(seq 1 50); do echo line $i; sleep 0.1; done)", "--no-banner"));
  ASSERT_NO_FATAL_FAILURE(Expect("line 1 "));
  EXPECT_NE(Row(1).find("Reading"), std::string::npos) << "still reading\n" << T().Text();
  // The lines fill the screen as they come, without a key.
  ASSERT_NO_FATAL_FAILURE(Expect("line 20 "));
  // The input ends: the date and time come back; End shows the last line.
  ASSERT_NO_FATAL_FAILURE(Expect("Date:"));
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("line 50 "));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_TRUE(fs::is_empty(copies_)) << "the copy is removed";
}

TEST_F(GrowingE2e, AnEndlessPipeIsSearchedAndFollowed) {
  // The background part holds the pipe open after fvx ends, for at most
  // ten seconds; the pipeline ends with fvx.
  ASSERT_NO_FATAL_FAILURE(LaunchPiped(
      "{ echo start; (sleep 0.3; echo 'the needle'; sleep 0.7; echo later; sleep 10) & }",
      "--no-banner"));
  ASSERT_NO_FATAL_FAILURE(Expect("the needle"));
  T().SendKeys({"F"});
  ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
  T().SendText("needle");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Options:"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 2 "));
  T().SendKeys({"C-q", "e"});
  ASSERT_NO_FATAL_FAILURE(Expect("Following"));
  ASSERT_NO_FATAL_FAILURE(Expect("later"));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_TRUE(fs::is_empty(copies_)) << "F10 ended the copy and removed it";
}

TEST_F(GrowingE2e, ALogWrittenByALoopIsFollowedLineByLine) {
  for (int i = 1; i <= 40; ++i) AppendLog("entry " + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(LaunchFvx("--no-banner APP.LOG"));
  ASSERT_NO_FATAL_FAILURE(Expect("entry 1 "));
  T().SendKeys({"C-q", "e"});
  ASSERT_NO_FATAL_FAILURE(Expect("Following"));
  for (int i = 41; i <= 45; ++i) {
    AppendLog("entry " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(Expect("entry " + std::to_string(i) + " "));
  }
  // A key stops following and is acted on: Up moves the view.
  T().SendKeys({"Up"});
  ASSERT_NO_FATAL_FAILURE(Expect("Date:"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(GrowingE2e, FollowOnTheCommandLineStartsFollowing) {
  for (int i = 1; i <= 40; ++i) AppendLog("entry " + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(LaunchFvx("--no-banner --follow APP.LOG"));
  ASSERT_NO_FATAL_FAILURE(Expect("Following"));
  ASSERT_NO_FATAL_FAILURE(Expect("entry 40 "));
  AppendLog("entry 41");
  ASSERT_NO_FATAL_FAILURE(Expect("entry 41 "));
  // A rotation: the log renamed and a new one begun under its name.
  fs::rename(dir_ / "APP.LOG", dir_ / "APP.LOG.1");
  AppendLog("fresh 1");
  ASSERT_NO_FATAL_FAILURE(Expect("File rotated"));
  ASSERT_NO_FATAL_FAILURE(Expect("fresh 1 "));
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
