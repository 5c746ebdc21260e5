// The shell's directory chooser: built by SetupAll, shown for a drive, and
// giving the directory picked, with "Getting directories" while the tree
// is read; and F5 in a view, the tree and then the file picker in the
// directory chosen.
#include "shell/directory_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filesel/dir_tree.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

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

class ChangeDirectory : public ProgramTest {
 protected:
  // A.TXT (40 numbered lines) and EMPTY.TXT in C:\, SUB with X.TXT and
  // Y.TXT, and SUB\DEEP1\DEEP2\DEEP3 below it: one chain, so the tree's
  // order does not hang on the order the host lists a directory in.
  RunEnd Run(const std::vector<KeyCode>& keys) {
    Start();
    WriteNumberedLines("A.TXT", 40);
    WriteFile("EMPTY.TXT", "");
    std::filesystem::create_directories(dir_ / "SUB" / "DEEP1" / "DEEP2" / "DEEP3");
    WriteFile("SUB/X.TXT", "this is X\r\n");
    WriteFile("SUB/Y.TXT", "this is Y\r\n");
    DismissBanner();
    for (const KeyCode key : keys) {
      if (key == kWait) {
        S().Pause(Milliseconds(1000));   // a message's key wait drops keys typed before it
      } else {
        S().Keys({key});
      }
    }
    return RunFvx({"A.TXT"});
  }
  std::string Viewed() {
    std::string row = Row(25).substr(1, 48);
    return row.substr(0, row.find(' '));
  }
  static constexpr KeyCode kWait = 0;
};

TEST_F(ChangeDirectory, TheTreeThenThePickerInTheDirectoryChosen) {
  RunEnd end = Run({keys::F(5)});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(Row(4).find("│ ┬─C:\\ "), std::string::npos) << Dump();
  EXPECT_NE(Row(5).find("│ └─┬─SUB "), std::string::npos) << Dump();
  // The drive's current directory is highlighted: Enter picks it.
  end = Run({keys::F(5), keys::kEnter});
  EXPECT_NE(Row(3).find(" C:\\*.* "), std::string::npos) << Dump();

  end = Run({keys::F(5), keys::kDown, keys::kEnter});
  EXPECT_NE(Row(3).find(" C:\\SUB\\*.* "), std::string::npos) << Dump();
  end = Run({keys::F(5), keys::kDown, keys::kEnter, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\SUB\\X.TXT") << "the first file, highlighted from the start";
  EXPECT_EQ(TextRow(3), "this is X");

  // A notch of the wheel moves the tree's highlight three lines.
  end = Run({keys::F(5), keys::kWheelDown, keys::kEnter});
  EXPECT_NE(Row(3).find(" C:\\SUB\\DEEP1\\DEEP2\\*.* "), std::string::npos) << Dump();
}

TEST_F(ChangeDirectory, LeavingTheTreeOrThePickerLeavesTheViewAsItWas) {
  RunEnd end = Run({keys::kPgDn});
  const std::string top = Row(1);
  const std::string text = TextRow(3);
  ASSERT_EQ(text, "line 22") << Dump();

  for (const auto& keys : {std::vector<KeyCode>{keys::kPgDn, keys::F(5), keys::kEsc},
                           std::vector<KeyCode>{keys::kPgDn, keys::F(5), keys::kEnter, keys::kEsc}}) {
    SCOPED_TRACE(keys.size());
    end = Run(keys);
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(Viewed(), "C:\\A.TXT");
    EXPECT_EQ(TextRow(3), text) << Dump();
    EXPECT_EQ(Row(1).substr(0, 20), top.substr(0, 20));
  }

  // The picker left with Esc still moved CurrentDir there.
  end = Run({keys::F(5), keys::kDown, keys::kEnter, keys::kEsc, keys::F(3)});
  EXPECT_NE(Row(3).find(" C:\\SUB\\*.* "), std::string::npos) << Dump();
}

TEST_F(ChangeDirectory, ThePickersMarksAreBrowsedHoweverItEnded) {
  // X.TXT marked, then Esc: the view stays, with the mark to browse.
  RunEnd end = Run({keys::F(5), keys::kDown, keys::kEnter, keys::kSpace, keys::kEsc});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT");
  EXPECT_NE(Row(25).find("1 files to browse"), std::string::npos) << Row(25);
  end = Run({keys::F(5), keys::kDown, keys::kEnter, keys::kSpace, keys::kEsc, keys::kEsc});
  EXPECT_EQ(Viewed(), "C:\\SUB\\X.TXT") << Dump();
}

TEST_F(ChangeDirectory, AFileThatCannotBeViewedGivesTheViewBack) {
  RunEnd end = Run({keys::F(5), keys::kEnter, keys::kDown, keys::kEnter});
  EXPECT_EQ(RowTrimmed(25), " File is empty.  Press any key to continue...") << Dump();
  end = Run({keys::F(5), keys::kEnter, keys::kDown, keys::kEnter, kWait, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(TextRow(3), "line 1");
}

}  // namespace
}  // namespace fvx::shell::test
