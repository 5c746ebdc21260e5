// The program's file selection as a user meets it, keys in and screen out:
// files with long paths picked (after F3 and F5 too) and viewed, masks that name a drive or a
// root, F5's file picker showing an archive's members, and a directory
// with more entries than the picker holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos.h"
#include "filesel/dir_path.h"
#include "tests/dos/dos_fixture.h"
#include "tests/filesel/deep_path.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/scoped_env.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr Milliseconds kAfterMessage{1000};
constexpr KeyCode kM = 0x324D;

class FileSelectionProgram : public ProgramTest {
 protected:
  // A.TXT at the root, DOCS with NOTES.TXT, MEMO.DOC and DOCS.ZIP (holding
  // README.TXT), SUB with S.TXT; then the banner answered.
  void Prepare() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    Start();
    WriteFile("A.TXT", "this is A\r\n");
    std::filesystem::create_directories(dir_ / "DOCS");
    std::filesystem::create_directories(dir_ / "SUB");
    WriteFile("DOCS/NOTES.TXT", "the notes\r\n");
    WriteFile("DOCS/MEMO.DOC", "the memo\r\n");
    WriteFile("SUB/S.TXT", "this is S\r\n");
    WriteFile("DOCS.ZIP", fvx::test::StoredZip({{"README.TXT", "the readme\r\n"}}));
    DismissBanner();
  }
  std::string Viewed() {
    std::string row = Row(25).substr(1, 48);
    return row.substr(0, row.find(' '));
  }
  bool MemberListShown() { return Dump().find(" 1 files.  ESC = Quit") != std::string::npos; }

  // The interpreter is the fvx-command built beside the tests.
  fvx::test::ScopedEnv comspec_{"COMSPEC", std::nullopt};
};

TEST_F(FileSelectionProgram, AFileWithALongPathIsPickedAndViewed) {
  for (const std::size_t length : {66U, 75U, 84U, 255U}) {
    SCOPED_TRACE(length);
    const fvx::test::DeepPath file(length);
    const std::string text = "a file of " + std::to_string(length);
    Prepare();
    std::filesystem::create_directories(dir_ / file.HostParent());
    WriteFile(file.Host(), text + "\r\n");
    ASSERT_EQ(ChangeDirectory(file.DosParent()), doserr::kOk);
    // The picker opens in the directory with the file highlighted; Enter
    // views it, F3 opens the picker there again, and Esc goes back.
    S().Keys({keys::kEnter, keys::F(3), keys::kEsc});
    RunEnd end = RunFvx({});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), text) << Dump();
    EXPECT_EQ(RowTrimmed(25).substr(0, 48), " " + file.Dos().substr(0, 47));

    // F5 from a view: the tree's highlight on the directory started in,
    // Enter, and the picker there with the file highlighted.
    Prepare();
    std::filesystem::create_directories(dir_ / file.HostParent());
    WriteFile(file.Host(), text + "\r\n");
    ASSERT_EQ(ChangeDirectory(file.DosParent()), doserr::kOk);
    S().Keys({keys::F(5), keys::kEnter, keys::kEnter});
    end = RunFvx({"C:\\A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), text) << Dump();

    // From the root, walked down level by level in one picker.
    Prepare();
    std::filesystem::create_directories(dir_ / file.HostParent());
    WriteFile(file.Host(), text + "\r\n");
    // Below the root each directory lists ".." and the next one, last.
    S().Type("LEV").Keys({keys::kEnter});
    for (std::size_t level = 1; level + 1 < file.names.size(); ++level) {
      S().Keys({keys::kEnd, keys::kEnter});
    }
    S().Keys({keys::kEnter});
    end = RunFvx({});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), text) << Dump();
  }
}

TEST_F(FileSelectionProgram, AMaskWithADriveOrARootStandsAsItIs) {
  const struct {
    const char* mask;
    const char* header;
    const char* listed;   // the first file, on row 5 under ".."
  } cases[] = {
      {"C:\\DOCS\\*.TXT", " C:\\DOCS\\*.TXT ", "NOTES.TXT"},
      {"\\DOCS\\*.DOC", " C:\\DOCS\\*.DOC ", "MEMO.DOC"},
      {"*.TXT", " C:\\SUB\\*.TXT ", "S.TXT"},   // relative: in the current directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    Prepare();
    ASSERT_EQ(ChangeDirectory("C:\\SUB"), doserr::kOk);
    RunEnd end = RunFvx({c.mask});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_NE(Row(3).find(c.header), std::string::npos) << Dump();
    EXPECT_NE(Row(5).find(c.listed), std::string::npos) << Dump();

    // F3 after a view opens the same place again.
    Prepare();
    ASSERT_EQ(ChangeDirectory("C:\\SUB"), doserr::kOk);
    S().Keys({keys::kEnter, keys::F(3)});
    end = RunFvx({c.mask});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_NE(Row(3).find(c.header), std::string::npos) << Dump();

    // F5 opens the picker in the directory chosen, on the name pattern.
    Prepare();
    ASSERT_EQ(ChangeDirectory("C:\\SUB"), doserr::kOk);
    S().Keys({keys::kEnter, keys::F(5), keys::kHome, keys::kEnter});
    end = RunFvx({c.mask});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_NE(Row(3).find(" C:\\" + NamePart(c.mask) + " "), std::string::npos) << Dump();
  }
}

TEST_F(FileSelectionProgram, AnArchivePickedAfterF5ListsItsMembers) {
  // F5, Enter on the tree's current directory (the root), the archive.
  const auto to_archive = [this]() -> fvx::test::ScriptedSession& {
    return S().Keys({keys::F(5), keys::kEnter}).Type("DOCS.");
  };
  Prepare();
  to_archive().Keys({keys::kEnter});
  RunEnd end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(MemberListShown()) << "not the archive's bytes\n" << Dump();

  // A member viewed, F10 back to the list, Esc to the picker, Esc: the
  // file viewed before.
  Prepare();
  to_archive().Keys({keys::kEnter, keys::kEnter});
  end = RunFvx({"A.TXT"});
  EXPECT_EQ(TextRow(3), "the readme") << Dump();
  EXPECT_TRUE(Row(25).starts_with(" README.TXT => C:\\DOCS.ZIP")) << Row(25);
  Prepare();
  to_archive().Keys({keys::kEnter, keys::kEnter, keys::F(10), keys::kEsc,
                                          keys::kEsc});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(TextRow(3), "this is A");
}

TEST_F(FileSelectionProgram, ADirectoryOf1000FilesSaysOncePerReadingThatItIsCut) {
  const std::string message =
      " Too many files: the first 608 are listed; F4 narrows the mask.  Press any key";
  const auto run = [&](const std::vector<KeyCode>& keys) {
    Prepare();
    std::filesystem::create_directories(dir_ / "MANY");
    for (int i = 0; i < 1000; ++i) WriteFile("MANY/F" + std::to_string(1000 + i) + ".TXT", "x");
    for (const KeyCode key : keys) {
      if (key == 0) {
        S().Pause(kAfterMessage);
      } else {
        S().Keys({key});
      }
    }
    return RunFvx({"C:\\MANY\\*.*"});
  };
  RunEnd end = run({});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(25), message) << Dump();
  EXPECT_NE(Dump().find("Getting files"), std::string::npos) << "while the note stands";

  // A key: the picker with the first 608, the bottom row as it was.
  end = run({0, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(25), "") << Dump();
  EXPECT_NE(Row(3).find(" C:\\MANY\\*.* "), std::string::npos) << Dump();
  EXPECT_NE(Row(4).find(".. "), std::string::npos) << Dump();
  EXPECT_NE(Row(5).find(".TXT "), std::string::npos) << Dump();

  // Up to the root and back in: a new reading, said again.
  end = run({0, keys::kEnter, keys::kHome, keys::kEnter, kM, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(25), message) << Dump();

  // From a view, the status line comes back under the picker.
  end = run({0, keys::kEnter, keys::kEnter, keys::F(3), 0, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(25).starts_with(" C:\\MANY\\F")) << Dump();
  EXPECT_NE(Row(3).find(" C:\\MANY\\*.* "), std::string::npos) << Dump();
}

}  // namespace
}  // namespace fvx::shell::test
