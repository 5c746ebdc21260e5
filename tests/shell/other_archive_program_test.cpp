// The program on archives other than ZIP: named on the command line, each
// kind's member list, a member viewed and the list back, Esc to the picker
// on the archive's directory, Ctrl-U with its question, hostile entries
// that never write outside, too many members, and a member that would
// fill the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/shell/program_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/packed_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;
using fvx::test::TarEntry;

constexpr KeyCode kCtrlU = 0x1615;

// Runs the program on an archive made for the test. Prepare() or PrepareTar() comes first, as both
// call Start() and set archive_; then the keys are scripted, and Run() names the archive on the
// command line. Files on the drive outlast a further Start(), so several tests go on with the
// archive and the extracted files of an earlier run.
class OtherArchiveProgram : public ProgramTest {
 protected:
  // src/README.TXT and src/sub/NOTES.TXT, packed by `command` (run in the
  // drive's directory) into `name`.
  void Prepare(const std::string& name, const std::string& command) {
    Start();
    std::filesystem::create_directories(dir_ / "src" / "sub");
    WriteFile("src/README.TXT", "the readme\r\n");
    WriteFile("src/sub/NOTES.TXT", "the notes\r\n");
    // The parentheses put the whole command under the redirection, so both halves of a pipeline
    // such as find and cpio stay quiet, while a redirection inside it still writes the archive.
    // ASSERT_TRUE is allowed here because the function returns void.
    ASSERT_TRUE(fvx::test::Run("cd '" + dir_.string() + "' && (" + command + ") >/dev/null 2>&1"))
        << command;
    // With the sources gone, what a test later lists or views can only come from the archive.
    std::filesystem::remove_all(dir_ / "src");
    archive_ = name;
  }
  void PrepareTar(const std::string& name, const std::vector<TarEntry>& entries) {
    Start();
    WriteFile(name, fvx::test::TarOf(entries));
    archive_ = name;
  }
  RunEnd Run() { return RunFvx({archive_}); }
  // Directories count as members: Prepare() gives 4, for src, src/sub and the two files. The blank
  // before the number keeps 4 from matching 14.
  bool ListShown(int count) {
    return Dump().find(" " + std::to_string(count) + " files.  ESC = Quit") != std::string::npos;
  }
  // True while anything is left in the directory that TMPDIR names, where the copy of a viewed
  // member is made.
  bool CopiesLeft() { return !std::filesystem::is_empty(copies_.Path()); }

  std::string archive_;
  // Must stay declared before tmpdir_, whose initializer reads its path. Destruction runs the
  // other way round, so the setting goes before the directory does.
  fvx::test::TempDir copies_{"fvx-copies"};
  fvx::test::ScopedEnv tmpdir_{"TMPDIR", copies_.Path().string()};
};

TEST_F(OtherArchiveProgram, EachKindListsItsMembersAndReturnViewsOne) {
  const struct {
    const char* name;
    const char* command;
    const char* method;
  } cases[] = {
      {"SRC.TAR", "tar cf SRC.TAR src", " - TAR  "},
      {"SRC.TGZ", "tar czf SRC.TGZ src", " - GZIP "},
      {"SRC.7Z", "7z a -bd SRC.7Z src", " - 7Z   "},
      {"SRC.CPI", "find src | cpio -o -H newc > SRC.CPI", " - CPIO "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.name, c.command);
    DismissBanner();
    RunEnd end = Run();
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_TRUE(ListShown(4)) << Dump();
    EXPECT_NE(Dump().find(std::string(" C:\\") + c.name + " "), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("  README.TXT  "), std::string::npos) << Dump();
    // README.TXT holds "the readme" and a line end, 12 bytes in all. Both size fields show 12 for
    // every kind here, the compressed ones included.
    EXPECT_NE(Dump().find(std::string("      12  <      12>") + c.method), std::string::npos)
        << Dump();

    Prepare(c.name, c.command);
    // Typing a name moves the highlight to that member, and Enter then views it.
    DismissBanner().Type("README").Keys({keys::kEnter});
    end = Run();
    EXPECT_EQ(TextRow(3), "the readme") << Dump();
    EXPECT_TRUE(Row(25).starts_with(std::string(" README.TXT => C:\\") + c.name)) << Row(25);

    Prepare(c.name, c.command);
    DismissBanner().Type("README").Keys({keys::kEnter, keys::kEsc});
    end = Run();
    EXPECT_TRUE(ListShown(4)) << "Esc in the view brings the list back\n" << Dump();
    EXPECT_FALSE(CopiesLeft()) << "the member's copy went with its view";
  }
}

TEST_F(OtherArchiveProgram, AZipOnTheCommandLineOpensItsListAndAFalseOneItsBytes) {
  Prepare("DOCS.ZIP", "zip -q -r DOCS.ZIP src");
  DismissBanner();
  RunEnd end = Run();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(ListShown(4)) << Dump();
  // zip stores a member this small, since deflating it would not make it shorter; hence ST as the
  // method.
  EXPECT_NE(Dump().find("> - ST   "), std::string::npos) << "ZIP's own labels\n" << Dump();

  Start();
  // The name says ZIP but the content does not, and the content decides: the file opens as a hex
  // view of its four bytes.
  WriteFile("FALSE.ZIP", "MZ\r\n");
  DismissBanner();
  end = RunFvx({"FALSE.ZIP"});
  EXPECT_TRUE(TextRow(3).starts_with("000000   4D 5A 0D 0A")) << Dump();
}

TEST_F(OtherArchiveProgram, EscInTheListShowsThePickerOnTheArchivesDirectory) {
  Start();
  std::filesystem::create_directories(dir_ / "SUB" / "src");
  WriteFile("SUB/src/README.TXT", "the readme\r\n");
  WriteFile("SUB/OTHER.TXT", "another file\r\n");
  // Packed inside SUB, so the archive lies below the current directory. It has two members, the
  // directory src and README.TXT, which is why the list further down shows 2.
  ASSERT_TRUE(fvx::test::Run("cd '" + (dir_ / "SUB").string() + "' && tar czf SRC.TGZ src"));
  DismissBanner().Keys({keys::kEsc});
  RunEnd end = RunFvx({"SUB\\SRC.TGZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(Dump().find(" C:\\SUB\\*.* "), std::string::npos) << Dump();

  // The picker stands on the archive, as when the archive was picked there:
  // Enter lists it again.
  Start();
  DismissBanner().Keys({keys::kEsc, keys::kEnter});
  end = RunFvx({"SUB\\SRC.TGZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(ListShown(2)) << Dump();

  // A plain file picked there is viewed; Esc there instead ends the program
  // as at any start-up without a file.
  Start();
  DismissBanner().Keys({keys::kEsc}).Type("OTHER").Keys({keys::kEnter});
  end = RunFvx({"SUB\\SRC.TGZ"});
  EXPECT_EQ(TextRow(3), "another file") << Dump();
  Start();
  // The first Esc leaves the list, the second the picker. No file was ever viewed, so the program
  // ends with a code other than 0.
  DismissBanner().Keys({keys::kEsc, keys::kEsc});
  end = RunFvx({"SUB\\SRC.TGZ"});
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome);
  EXPECT_EQ(end.halt_code, 119);
}

TEST_F(OtherArchiveProgram, CtrlUExtractsIntoTheCurrentDirectoryAndAsksBeforeReplacing) {
  Prepare("SRC.TGZ", "tar czf SRC.TGZ src");
  // The key that answers "Extracted to README.TXT" brings the list back.
  DismissBanner().Type("README").Keys({kCtrlU}).Pause(Milliseconds(300)).Keys({keys::kEnter});
  RunEnd end = Run();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(ListShown(4)) << Dump();
  EXPECT_EQ(fvx::test::FileBytes(dir_ / "README.TXT"), "the readme\r\n");

  // Each answer takes two runs: one stops at the question so that the row can be read, the other
  // types the answer and looks at the file. The file is rewritten first because the extraction
  // above has already put the member's bytes there. A single letter answers the question, without
  // Enter.
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    WriteFile("README.TXT", "mine\r\n");
    Start();
    DismissBanner().Type("README").Keys({kCtrlU});
    end = Run();
    EXPECT_TRUE(Row(25).starts_with("File exists. Overwrite it? [N]")) << Row(25);
    Start();
    DismissBanner().Type("README").Keys({kCtrlU}).Type(answer);
    end = Run();
    EXPECT_EQ(fvx::test::FileBytes(dir_ / "README.TXT"),
              answer[0] == 'y' ? "the readme\r\n" : "mine\r\n");
  }
}

TEST_F(OtherArchiveProgram, CtrlUSaysWhereItExtractedAndNeverReplacesAReadOnlyFileOrTheArchive) {
  // Said once done, and the row blank again when the list takes keys.
  Prepare("SRC.TGZ", "tar czf SRC.TGZ src");
  DismissBanner().Type("README").Keys({kCtrlU});
  RunEnd end = Run();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(25).starts_with(" Extracted to README.TXT.  Press any key")) << Row(25);
  Start();
  // The run before left README.TXT in the current directory, so this time the question comes up.
  DismissBanner().Type("README").Keys({kCtrlU}).Type("n");
  end = Run();
  EXPECT_EQ(RowTrimmed(25), "") << "the question is gone once answered";

  // A read-only file of the member's name, and the archive itself as the
  // member's target, are refused and stay as they were.
  WriteFile("README.TXT", "mine\r\n");
  // Being read-only does not suppress the question. It is asked, answered with y, and only then is
  // the extraction refused.
  std::filesystem::permissions(dir_ / "README.TXT", std::filesystem::perms::owner_read);
  Start();
  DismissBanner().Type("README").Keys({kCtrlU}).Type("y");
  end = Run();
  EXPECT_TRUE(Row(25).starts_with(" Unable to extract file.")) << Row(25);
  std::filesystem::permissions(dir_ / "README.TXT", std::filesystem::perms::owner_all);
  EXPECT_EQ(fvx::test::FileBytes(dir_ / "README.TXT"), "mine\r\n");

  // The only member is already highlighted, so no name is typed. Its target exists, being the
  // archive itself, so the question comes first here too.
  PrepareTar("SELF.TAR", {{"SELF.TAR", "a member named as its archive"}});
  const std::string before = fvx::test::FileBytes(dir_ / "SELF.TAR");
  DismissBanner().Keys({kCtrlU}).Type("y");
  end = Run();
  EXPECT_TRUE(Row(25).starts_with(" Unable to extract file.")) << Row(25);
  EXPECT_EQ(fvx::test::FileBytes(dir_ / "SELF.TAR"), before);
}

TEST_F(OtherArchiveProgram, HostileEntriesNeverWriteOutsideTheCurrentDirectory) {
  // Each entry alone in its archive, so the list's first line is it.
  const struct {
    TarEntry entry;
    const char* written;   // the file Ctrl-U makes in the current directory, or ""
  } cases[] = {
      {{"../../ESCAPE.TXT", "up and out"}, "ESCAPE.TXT"},
      {{"/tmp/ABSOLUTE.TXT", "absolute"}, "ABSOLUTE.TXT"},
      {{"LINK.TXT", "", '2', "/etc/passwd"}, ""},
      {{"HARD.TXT", "", '1', "/etc/passwd"}, ""},
      {{"TTY", "", '3'}, ""},
      {{"a/..", "parent"}, ""},
      {{"PRN", "to the printer"}, ""},
      {{"SUB\\X.TXT", "a DOS path"}, ""},
      {{"long name.text", "DOS cannot hold it"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.name);
    PrepareTar("EVIL.TAR", {c.entry});
    // A refusal is read on the row; "Extracted to NAME" is answered, and
    // the list comes back.
    DismissBanner().Keys({kCtrlU});
    // Only a successful extraction gets this key. A refusal must stay on the row to be read below.
    if (*c.written != '\0') S().Pause(Milliseconds(300)).Keys({keys::kEnter});
    RunEnd end = Run();
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    if (*c.written == '\0') {
      EXPECT_TRUE(Row(25).starts_with(" Invalid member name.")) << Dump();
    } else {
      EXPECT_TRUE(ListShown(1)) << Dump();
      EXPECT_EQ(fvx::test::FileBytes(dir_ / c.written), c.entry.data);
      // Removed so that the count below can expect nothing besides the archive, and so that the
      // next case starts from an empty directory.
      std::filesystem::remove(dir_ / c.written);
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.path() != dir_ / "EVIL.TAR";
    EXPECT_EQ(files, 0U) << "nothing else in the current directory";
    const std::string base = std::filesystem::path(c.entry.name).filename().string();
    // For "a/.." the last part is "..", which exists in every directory, so looking for it would
    // prove nothing.
    if (base != "..") {
      EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / base)) << "nothing beside it";
      // Two levels up is exactly where "../../ESCAPE.TXT" would land if its path were followed.
      EXPECT_FALSE(std::filesystem::exists(dir_.parent_path().parent_path() / base));
    }

    PrepareTar("EVIL.TAR", {c.entry});
    DismissBanner().Keys({keys::kEnter});
    end = Run();
    // Links and devices must be refused for viewing as well. For plain entries with unusable names
    // this run makes no claim about the row.
    if (*c.written == '\0' && c.entry.type != '0') {
      EXPECT_TRUE(Row(25).starts_with(" Invalid member name.")) << "not viewed\n" << Dump();
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/ABSOLUTE.TXT"));
  }
}

TEST_F(OtherArchiveProgram, TooManyMembersAreSaidAndTheFirst300Listed) {
  std::vector<TarEntry> entries;
  // One member more than the 300 that the list takes.
  for (int i = 1; i <= 301; ++i) entries.push_back({"M" + std::to_string(i) + ".TXT", "x"});
  PrepareTar("MANY.TAR", entries);
  DismissBanner();
  RunEnd end = Run();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(25).starts_with(" Too many members.")) << Row(25);
  // The first run stopped at the message. This one answers it after a pause, since a key typed
  // earlier would be dropped, and reaches the list.
  PrepareTar("MANY.TAR", entries);
  DismissBanner().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  end = Run();
  EXPECT_TRUE(ListShown(300)) << Dump();
}

TEST_F(OtherArchiveProgram, AMemberThatWouldFillTheDiskShowsWhatFitted) {
  Start();
  WriteFile("BOMB.TGZ",
            fvx::test::Filtered(copies_.Path(), "gzip -c",
                                fvx::test::TarOf({{"BOMB.TXT", std::string(4 << 20, 'A')}})));
  archive_ = "BOMB.TGZ";
  DismissBanner().Keys({keys::kEnter});
  // Set after the archive is written and before the program runs, and in force until the test
  // ends. The copy stops at 1 << 20 = 1048576 bytes, the number the message gives.
  fvx::test::ScopedFileSizeLimit limit(1 << 20);
  const RunEnd end = Run();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(25).starts_with(" Disk full: showing the first 1048576 bytes.")) << Row(25);
}

}  // namespace
}  // namespace fvx::shell::test
