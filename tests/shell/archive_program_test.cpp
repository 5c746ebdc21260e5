// The program with an archive in the file picker, keys in and screen out:
// the member list in place of the archive's bytes, a member viewed and the
// list back, extraction, the picker after the list, the file viewed before
// coming back, the mouse and the wheel in the lists, and what is left on
// the disk (no "!$!").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/dos/dos_fixture.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlU = 0x1615;
constexpr Milliseconds kAfterMessage{1000};

class ArchiveProgram : public ProgramTest {
 protected:
  // The picker lists A.TXT to D.TXT, DOCS.ZIP (5th) and EMPTY.TXT; the
  // archive holds README.TXT, NOTES.TXT, M3.TXT and M4.TXT, in that order.
  // What a run cut short inside a member view left is cleared first.
  void Prepare() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    Start();
    for (const char* name : {"A", "B", "C", "D"}) {
      WriteFile(std::string(name) + ".TXT", std::string("this is ") + name + "\r\n");
    }
    WriteFile("EMPTY.TXT", "");
    WriteFile("DOCS.ZIP", fvx::test::StoredZip({{"README.TXT", "the readme\r\n"},
                                                {"NOTES.TXT", "the notes\r\n"},
                                                {"M3.TXT", "member 3\r\n"},
                                                {"M4.TXT", "member 4\r\n"}}));
    DismissBanner();
  }
  // F3 and the archive picked: its member list shows.
  fvx::test::ScriptedSession& PickArchive() {
    return S().Keys({keys::F(3)}).Type("DO").Keys({keys::kEnter});
  }
  std::string Viewed() {
    std::string row = Row(25).substr(1, 48);
    return row.substr(0, row.find(' '));
  }
  bool ListShown() { return Dump().find(" 4 files.  ESC = Quit") != std::string::npos; }
  bool TempDirectoryLeft() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("!$!")) return true;
    }
    return false;
  }

  // The interpreter is the fvx-command built beside the tests.
  fvx::test::ScopedEnv comspec_{"COMSPEC", std::nullopt};
};

TEST_F(ArchiveProgram, AMemberIsViewedTheListComesBackAndEscEscGoBackToTheView) {
  Prepare();
  PickArchive();
  RunEnd end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(ListShown()) << "not the archive's bytes\n" << Dump();
  EXPECT_NE(Dump().find("   1  README.TXT "), std::string::npos) << Dump();

  Prepare();
  PickArchive().Keys({keys::kEnter});
  end = RunFvx({"A.TXT"});
  EXPECT_EQ(TextRow(3), "the readme") << Dump();
  EXPECT_TRUE(Row(25).starts_with(" README.TXT => C:\\DOCS.ZIP")) << Row(25);

  // F10 leaves the member view for the list, not the program.
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10)});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(ListShown()) << Dump();
  EXPECT_FALSE(TempDirectoryLeft());

  // Esc: the picker again, on the archive (Enter shows its list again).
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10), keys::kEsc});
  end = RunFvx({"A.TXT"});
  EXPECT_NE(Row(3).find(" C:\\*.* "), std::string::npos) << Dump();
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10), keys::kEsc, keys::kEnter});
  end = RunFvx({"A.TXT"});
  EXPECT_TRUE(ListShown()) << Dump();

  // Esc again: the file viewed before, drawn anew.
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10), keys::kEsc, keys::kEsc});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(TextRow(3), "this is A");
  EXPECT_FALSE(TempDirectoryLeft());
}

TEST_F(ArchiveProgram, ThePickerAfterTheListGivesTheNextFile) {
  // A plain file there is viewed.
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10), keys::kEsc, keys::kHome, keys::kDown,
                      keys::kEnter});
  RunEnd end = RunFvx({"A.TXT"});
  EXPECT_EQ(Viewed(), "C:\\B.TXT") << Dump();
  EXPECT_EQ(TextRow(3), "this is B");

  // One that cannot be viewed: its message, then the file viewed before the
  // member (the Browser was built anew around the member's view).
  Prepare();
  PickArchive().Keys({keys::kEnter, keys::F(10), keys::kEsc, keys::kEnd, keys::kEnter});
  S().Pause(kAfterMessage).Keys({keys::kEnter});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(TextRow(3), "this is A");
}

TEST_F(ArchiveProgram, AtStartUpTheListLeftWithoutAFileEndsTheProgram) {
  Prepare();
  S().Type("DO").Keys({keys::kEnter, keys::kEnter, keys::F(10), keys::kEsc, keys::kEsc});
  RunEnd end = RunFvx({});
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome);
  EXPECT_EQ(end.halt_code, 119);
  EXPECT_EQ(RowTrimmed(1), "No file selected for browsing.") << Dump();
  EXPECT_FALSE(TempDirectoryLeft());

  Prepare();
  S().Type("DO").Keys({keys::kEnter, keys::kEsc, keys::kHome, keys::kEnter});
  end = RunFvx({});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
}

TEST_F(ArchiveProgram, CtrlUAndF1ExtractIntoTheCurrentDirectory) {
  for (const KeyCode key : {kCtrlU, keys::F(1)}) {
    SCOPED_TRACE(key);
    Prepare();
    PickArchive().Keys({keys::kDown, key}).Pause(kAfterMessage).Keys({keys::kEnter});
    RunEnd end = RunFvx({"A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_TRUE(ListShown()) << "the list stays\n" << Dump();
    EXPECT_EQ(RowTrimmed(25), "") << "\"Extracted to NOTES.TXT\" went with its key";
    std::ifstream in(dir_ / "NOTES.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the notes\r\n");
    std::filesystem::remove(dir_ / "NOTES.TXT");
  }
}

TEST_F(ArchiveProgram, TheMouseAndTheWheelInThePickerAndTheList) {
  // F3, then End and Up reach the archive (EMPTY.TXT is last).
  const struct {
    const char* what;
    std::vector<KeyCode> keys;
    const char* viewed;   // the bottom line's start
  } cases[] = {
      {"the wheel in the picker", {keys::F(3), keys::kWheelDown, keys::kEnter}, " C:\\D.TXT "},
      {"the wheel in the list",
       {keys::F(3), keys::kEnd, keys::kUp, keys::kEnter, keys::kWheelDown, keys::kEnter},
       " M4.TXT => C:\\DOCS.ZIP"},
      {"both buttons view",
       {keys::F(3), keys::kEnd, keys::kUp, keys::kEnter, keys::kMouseBoth}, " README.TXT => "},
      {"the right button leaves the list",
       {keys::F(3), keys::kEnd, keys::kUp, keys::kEnter, keys::kMouseRight, keys::kHome,
        keys::kEnter},
       " C:\\A.TXT "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    for (const KeyCode key : c.keys) S().Keys({key});
    RunEnd end = RunFvx({"A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_TRUE(Row(25).starts_with(c.viewed)) << Dump();
  }
}

}  // namespace
}  // namespace fvx::shell::test
