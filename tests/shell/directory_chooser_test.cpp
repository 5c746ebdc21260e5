// The shell's directory chooser: built by SetupAll, shown for a drive, and
// giving the directory picked, with "Getting directories" while the tree
// is read.
#include "shell/directory_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filesel/dir_tree.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

class DirectoryChooser : public ProgramTest {};

TEST_F(DirectoryChooser, SetupAllBuildsItAndItGivesTheDirectoryPicked) {
  Start();
  std::filesystem::create_directories(dir_ / "DOCS" / "OLD");
  Shell shell;
  ASSERT_TRUE(SetupAll(shell));
  ASSERT_NE(shell.state.directory_picker, nullptr);
  ASSERT_NE(shell.state.browser, nullptr) << "the Browser is built after it";

  std::string picked = "(none)";
  S().Keys({keys::kDown});
  S().Run([&] { picked = PickDirectory(shell, 'c'); });
  EXPECT_NE(Row(4).find("│ ┬─C:\\ "), std::string::npos) << Dump();
  EXPECT_NE(Row(5).find("│ └─┬─DOCS "), std::string::npos) << Dump();
  EXPECT_NE(Row(6).find("│   └───OLD "), std::string::npos) << Dump();

  S().Keys({keys::kEnter});
  S().Run([&] { picked = PickDirectory(shell, 'c'); });
  EXPECT_EQ(picked, "C:\\DOCS") << "reopened on DOCS, then chosen";
  S().Keys({keys::kEsc});
  S().Run([&] { picked = PickDirectory(shell, 'c'); });
  EXPECT_EQ(picked, "");
}

TEST_F(DirectoryChooser, AHeapWithoutRoomForTheTreeFailsTheStartUp) {
  // The help window takes little; the tree's 3990 bytes do not fit beside
  // the Browser's reserve and two pages.
  Start(25, 20000);
  Shell shell;
  EXPECT_FALSE(SetupAll(shell));
}

}  // namespace
}  // namespace fvx::shell::test
