// The real fvx on a real terminal (tmux, 80 x 25) with compressed files
// and archives made by their tools: `fvx syslog.gz` shows its text under
// its own name, and `fvx src.tar.gz` lists its members, Return views one,
// Esc comes back to the list; no copy is left behind. Each run ends with
// F10 and exit status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class UnpackE2e : public FvxTmuxTest {
 protected:
  UnpackE2e() : FvxTmuxTest("fvx-e2e-unpack") {}

  // `command` run in the fixture's directory; skips when a tool is missing.
  void Make(const std::string& command) {
    if (std::system(("cd " + TmuxSession::Quote(dir_.string()) + " && " + command).c_str()) != 0) {
      GTEST_SKIP() << command << " failed";
    }
  }
  LaunchOptions WithCopiesIn() {
    fs::create_directories(copies_);
    return LaunchOptions{.env = {{"TMPDIR", copies_.string()}}};
  }
  const fs::path copies_ = dir_ / "copies";
};

TEST_F(UnpackE2e, ASyslogGzShowsItsText) {
  {
    std::ofstream out(dir_ / "syslog", std::ios::binary);
    for (int i = 1; i <= 300; ++i) out << "Jan  3 12:00:00 host daemon[42]: message " << i << "\n";
  }
  ASSERT_NO_FATAL_FAILURE(Make("gzip syslog"));
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("syslog.gz", WithCopiesIn()));
  ASSERT_NO_FATAL_FAILURE(Expect("host daemon[42]: message 1 "));
  EXPECT_TRUE(Row(25).starts_with(" C:\\SYSLOG.GZ ")) << Row(25);
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("message 300"));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_TRUE(fs::is_empty(copies_)) << "the unpacked copy is removed";
}

TEST_F(UnpackE2e, ASourceTarballListsItsMembersAndViewsOne) {
  fs::create_directories(dir_ / "src");
  std::ofstream(dir_ / "src" / "main.c", std::ios::binary) << "int main(void) { return 0; }\n";
  std::ofstream(dir_ / "src" / "README", std::ios::binary) << "read me first\n";
  ASSERT_NO_FATAL_FAILURE(Make("tar czf src.tar.gz src && rm -r src"));
  ASSERT_NO_FATAL_FAILURE(LaunchFvx("--no-banner src.tar.gz", WithCopiesIn()));
  ASSERT_NO_FATAL_FAILURE(Expect(" 3 files.  ESC = Quit"));
  ASSERT_NO_FATAL_FAILURE(Expect(" - GZIP"));
  T().SendKeys({"m", "Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("int main(void)"));
  EXPECT_TRUE(Row(25).starts_with(" main.c => C:\\SRCTAR~1.GZ")) << Row(25);
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 3 files.  ESC = Quit"));
  EXPECT_TRUE(fs::is_empty(copies_)) << "the member's copy went with its view";
  // Esc, Esc: the picker on the archive's directory, then no file: the end.
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("*.*"));
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("No file selected for browsing."));
}

}  // namespace
}  // namespace fvx::test
