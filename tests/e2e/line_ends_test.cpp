// Line ends on the real fvx in tmux (80 x 25): the project's README (LF
// line ends) shows line by line as `make run` shows it; on an LF file
// PgDn, End, a search from the view and its repeat land where a user
// expects; a bad FVX_LINE_ENDS is told on standard error before the
// terminal is taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

class LineEndsE2E : public FvxTmuxTest {
 protected:
  LineEndsE2E() : FvxTmuxTest("fvx-e2e-lines") {}

  // fvx in `cwd`; drive C only where `env` names it.
  void Launch(const std::string& arguments, const std::string& cwd,
              std::vector<std::pair<std::string, std::string>> env = {}) {
    LaunchOptions launch;
    launch.cwd = cwd;
    launch.drive_c = false;
    launch.env = std::move(env);
    LaunchFvx(arguments, launch);
  }
  // Past the banner, on the first screen.
  void PassBannerToLine1() {
    ASSERT_NO_FATAL_FAILURE(PassBanner());
    ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  }
};

TEST_F(LineEndsE2E, TheReadmeShowsLineByLine) {
  Launch("README.md", FVX_SOURCE_TREE);
  ASSERT_NO_FATAL_FAILURE(PassBannerToLine1());
  EXPECT_EQ(Row(3).substr(0, 6), "# FVX ") << T().Text();
  EXPECT_TRUE(Row(4).starts_with("   ")) << T().Text();
  EXPECT_TRUE(Row(5).starts_with("FVX is a full-screen text-mode file viewer")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(LineEndsE2E, PagingEndAndSearchOnAnLfFile) {
  {
    std::ofstream out(dir_ / "UNIX.TXT", std::ios::binary);
    for (int i = 1; i <= 100; ++i) {
      out << "line " << i << (i == 60 || i == 75 ? " needle" : "") << "\n";
    }
  }
  Launch("UNIX.TXT", dir_.string(), {{"FVX_DRIVES", "C=" + dir_.string()}});
  ASSERT_NO_FATAL_FAILURE(PassBannerToLine1());
  EXPECT_TRUE(Row(3).starts_with("line 1 ")) << T().Text();
  EXPECT_TRUE(Row(4).starts_with("line 2 ")) << T().Text();

  T().SendKeys({"PgDn"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 22 "));
  EXPECT_TRUE(Row(3).starts_with("line 22 ")) << T().Text();
  EXPECT_TRUE(Row(24).starts_with("line 43 ")) << T().Text();

  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 80 "));
  EXPECT_TRUE(Row(3).starts_with("line 80 ")) << T().Text();
  EXPECT_TRUE(Row(23).starts_with("line 100 ")) << T().Text();

  // From the view, without G: from the top the first needle, then N the
  // next one.
  T().SendKeys({"Home"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  T().SendText("f");
  ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
  T().SendText("needle");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Options:"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 60 "));
  EXPECT_TRUE(Row(3).starts_with("line 60 needle")) << T().Text();
  T().SendText("n");
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 75 "));
  EXPECT_TRUE(Row(3).starts_with("line 75 needle")) << T().Text();

  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(LineEndsE2E, ABadSettingIsToldBeforeTheTerminalIsTaken) {
  Launch("UNIX.TXT", dir_.string(), {{"FVX_LINE_ENDS", "crlf"}});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
  EXPECT_NE(T().Text().find("fvx: FVX_LINE_ENDS=crlf cannot be used: give dos, unix or auto"),
            std::string::npos)
      << T().Text();
  EXPECT_EQ(T().Text().find("Press any key"), std::string::npos) << "no banner";
}

}  // namespace
}  // namespace fvx::test
