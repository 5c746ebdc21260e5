// The real fvx on a real terminal (tmux, 80 x 25): the banner, the first
// screen of a file with both status lines and the frame, paging, the help
// window and back, the ways out with the shell's prompt back and exit
// status 0, and what the start-up tells on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

class FvxViewerTest : public FvxTmuxTest {
 protected:
  FvxViewerTest() : FvxTmuxTest("fvx-e2e") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream out(dir_ / "LINES.TXT", std::ios::binary);
    for (int i = 1; i <= 100; ++i) out << "line " << i << "\r\n";
  }

  void Launch(const std::string& arguments) { LaunchFvx(arguments); }
  // The program has ended with status 0 and the shell has the terminal.
  void ExpectEnd() { ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0")); }
  // Past the banner, on the first screen of the file.
  void OpenLines() {
    Launch("LINES.TXT");
    ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
    EXPECT_NE(Row(11).find("FVX  -  a text-mode file viewer for the terminal"),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(PassBanner());
    ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  }
};

TEST_F(FvxViewerTest, FirstScreenPagingHelpAndEnd) {
  ASSERT_NO_FATAL_FAILURE(OpenLines());
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 1      Size: 892         Date: "))
      << T().Text();
  EXPECT_TRUE(Row(1).ends_with("Drive C:")) << Row(1);
  EXPECT_TRUE(Row(2).starts_with("┌←▓░░")) << Row(2);
  EXPECT_TRUE(Row(2).ends_with("░→┐")) << Row(2);
  EXPECT_TRUE(Row(3).starts_with("line 1 ")) << Row(3);
  EXPECT_TRUE(Row(3).ends_with("↑")) << Row(3);
  EXPECT_TRUE(Row(24).starts_with("line 22 ")) << Row(24);
  EXPECT_TRUE(Row(24).ends_with("↓")) << Row(24);
  EXPECT_EQ(Row(25), " C:\\LINES.TXT                                                              *.*");

  T().SendKeys({"PgDn"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 22 "));
  EXPECT_TRUE(Row(3).starts_with("line 22 ")) << T().Text();

  T().SendKeys({"F1"});
  ASSERT_NO_FATAL_FAILURE(Expect(" FVX keys "));
  EXPECT_NE(T().Text().find("Moving through the file"), std::string::npos) << T().Text();
  T().SendKeys({"Escape"});
  ASSERT_TRUE(T().WaitForText("line 23")) << T().Text();
  EXPECT_EQ(T().Text().find("FVX keys"), std::string::npos) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("line 22 ")) << T().Text();

  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_EQ(T().Text().find("Line:"), std::string::npos)
      << "the shell's screen is back\n" << T().Text();
}

TEST_F(FvxViewerTest, NoFileEndsWithItsMessageUnderThePrompt) {
  Launch("");
  ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
  std::system("sleep 0.8");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("LINES.TXT"));   // the file picker
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_NE(T().Text().find("No file selected for browsing."), std::string::npos)
      << T().Text();
}

TEST_F(FvxViewerTest, WhatTheStartCannotUseIsToldOnStandardError) {
  // A drive that cannot serve is told and left out, and the viewer goes on;
  // a path on no drive is told before the terminal is taken, and nothing
  // is viewed in its place.
  const std::string missing = (dir_ / "missing").string();
  const auto run = [&](const std::string& arguments) {
    TmuxSession::Options options;
    options.env = {{"FVX_DRIVES", "C=" + dir_.string() + ";D=" + missing}};
    options.cwd = dir_.string();
    tmux_ = std::make_unique<TmuxSession>(
        TmuxSession::Quote(TmuxSession::BuildPath("fvx")) + " " + arguments +
            "; echo \"fvx ended: $?\"; exec sleep 60",
        options);
  };
  const std::string drive_line = "fvx: drive D=" + missing + " is left out: no such directory; see FVX_DRIVES";

  // The pane's rows run together, so that a line wrapped at 80 columns
  // reads whole.
  const auto pane = [&] {
    std::string text;
    for (const std::string& row : T().Rows()) text += row;
    return text;
  };

  run("/etc/passwd");
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_TRUE(pane().starts_with(drive_line + "fvx: /etc/passwd is on no drive; see FVX_DRIVES" +
                                 "fvx ended: 0"))
      << "told, and the terminal never taken\n" << T().Text();

  run("LINES.TXT");
  ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
  std::system("sleep 0.8");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_TRUE(pane().starts_with(drive_line + "fvx ended: 0")) << "told before the viewer ran\n" << T().Text();
}

TEST_F(FvxViewerTest, SigtermEndsQuietlyWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(OpenLines());
  // The pane runs sh, which runs fvx: signal that child by its process id.
  const std::string pane_pid = "$(tmux -L " + T().Socket() + " display -p '#{pane_pid}')";
  ASSERT_EQ(std::system(("kill -TERM $(pgrep -P " + pane_pid + ")").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_EQ(T().Text().find("Line:"), std::string::npos) << T().Text();
}

}  // namespace
}  // namespace fvx::test
