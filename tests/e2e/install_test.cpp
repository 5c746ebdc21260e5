// An installed fvx: `cmake --install` into a staging directory (as
// `make install DESTDIR=...` does), then the installed program, with no
// COMSPEC, views a ZIP member through the helpers it finds in
// ../libexec/fvx, and its manual page is where man looks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class InstallE2e : public FvxTmuxTest {
 protected:
  InstallE2e() : FvxTmuxTest("fvx-e2e-install") {}
  TempDir stage_{"fvx-e2e-install-stage"};
};

TEST_F(InstallE2e, TheInstalledViewerFindsItsHelpersAndViewsAMember) {
  const fs::path build = fs::path(TmuxSession::BuildPath("fvx")).parent_path();
  const fs::path prefix = stage_.Path() / "usr/local";
  const std::string install = "DESTDIR=" + TmuxSession::Quote(stage_.Path().string()) + " cmake --install " +
                              TmuxSession::Quote(build.string()) + " --prefix /usr/local > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  for (const char* file : {"bin/fvx", "libexec/fvx/fvx-command", "libexec/fvx/pkunzip", "share/man/man1/fvx.1"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }

  std::ofstream(dir_ / "NOTES.TXT", std::ios::binary) << "note 1\r\n";
  std::ofstream(stage_.Path() / "inside.txt", std::ios::binary) << "the member's own text\r\n";
  const std::string zip = "cd " + TmuxSession::Quote(stage_.Path().string()) + " && zip -q " +
                          TmuxSession::Quote((dir_ / "DOCS.ZIP").string()) + " inside.txt";
  if (std::system(zip.c_str()) != 0) GTEST_SKIP() << "zip is not installed";

  LaunchOptions launch;
  launch.program = TmuxSession::Quote((prefix / "bin/fvx").string());
  launch.before = "unset COMSPEC;";
  LaunchFvx("--no-banner NOTES.TXT", launch);
  ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  T().SendKeys({"F3"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  T().SendKeys({"Enter"});  // DOCS.ZIP, the first file
  ASSERT_NO_FATAL_FAILURE(Expect("ESC = Quit    Return = Browse"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the member's own text"));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("ESC = Quit    Return = Browse"));
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
