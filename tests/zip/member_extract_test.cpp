// Viewing and extracting members through the command interpreter, the real
// fvx-command and pkunzip behind it: the command lines, the view, and what
// is left on the disk afterwards, whatever happened.
#include "zip/member_extract.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "browser/browser.h"
#include "dos/dos.h"
#include "tests/zip/zip_fixture.h"
#include "toolkit/screen.h"

namespace fvx::zip::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

// The tests here share one pattern: Start, Choose a member, queue the keys, then run ViewMember or
// ExtractMember inside S().Run. Afterwards they compare the command log, the screen rows and the
// files left in t_.
class MemberExtractTest : public ZipShellTest {
 protected:
  void SetUp() override {
    ZipShellTest::SetUp();
    // The members are stored in lower case, one of them below docs/, while the tests choose plain
    // upper-case names such as README.TXT. The archive, StartDir and CurrentDir get separate
    // directories, so a mixed-up path shows in the logged command line.
    t_.File("stage/docs/readme.txt", "first line of the member\r\nsecond line\r\n");
    t_.File("stage/prog.exe", "MZ but shown as text\r\n");
    t_.File("stage/empty.txt", "");
    t_.Dir("arc");
    t_.Dir("work");
    t_.Dir("docs");
    fvx::test::Zip(t_, "stage", "arc/docs.zip", {"docs", "prog.exe", "empty.txt"});
  }
  // The member of C:\ARC\DOCS.ZIP to view or extract next.
  void Choose(const std::string& member) {
    // Only the selection is set; nothing runs. The tests call this after Start.
    Sel().ArchiveName = "C:\\ARC\\DOCS.ZIP";
    Sel().MemberName = member;
  }
  // A key typed after a message has come up.
  fvx::test::ScriptedSession& AfterMessage() { return S().Pause(Milliseconds(1000)); }
  // Every "!$!" directory below the drive.
  std::vector<std::string> TempDirectories() const {
    std::vector<std::string> found;
    for (const std::string& path : t_.AllPaths()) {
      // The search covers the whole path, so numbered names such as "!$!1" and files inside such a
      // directory count too. An empty result therefore also proves that the extracted copy is
      // gone.
      if (path.find("!$!") != std::string::npos) found.push_back(path);
    }
    return found;
  }
  // What a view cut short by the end of its script left.
  void RemoveTempDirectories() {
    std::error_code ignored;
    // A path listed below a directory already removed is simply missing by its turn, and the
    // error_code overload keeps any failure from throwing.
    for (const std::string& path : TempDirectories()) fs::remove_all(t_.Path(path), ignored);
  }
};

TEST_F(MemberExtractTest, AViewRunsTheLineShowsTheMemberAsTextAndCleansUp) {
  const struct {
    const char* start_dir;
    const char* member;
    const char* line;
    const char* first_row;
  } cases[] = {
      {"C:\\WORK", "README.TXT", "PKUNZIP -e C:\\ARC\\DOCS.ZIP README.TXT C:\\WORK\\!$! > NUL",
       "first line of the member"},
      {"C:\\", "PROG.EXE", "PKUNZIP -e C:\\ARC\\DOCS.ZIP PROG.EXE C:\\!$! > NUL", "MZ but shown as text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // The log is compared whole below, so lines from the previous case must not remain in it.
    fs::remove(t_.Path("command.log"));
    Start();
    Sel().StartDir = c.start_dir;
    Choose(c.member);
    // The view waits for keys; the script ends inside it.
    auto end = S().Run([&] { ViewMember(Sh()); });
    ASSERT_EQ(end.how, Ended::kScriptEnd) << Describe(end);
    // Each run logs two entries, "/C" and the command line. That is why later tests find the first
    // run's line at index 1 and the second's at index 3.
    EXPECT_EQ(CommandLog(), (std::vector<std::string>{"/C", c.line}));
    EXPECT_TRUE(Row(3).starts_with(c.first_row)) << Dump();
    EXPECT_TRUE(Row(25).starts_with(std::string(" ") + c.member + " => C:\\ARC\\DOCS.ZIP")) << Dump();
    // The interrupted view never reached its own clean-up. If its directory stayed, the next view
    // would find !$! taken and the check for no leftovers would fail.
    RemoveTempDirectories();

    // F1 and F10 end the view, not the program; the copy and the directory go.
    for (const KeyCode key : {keys::F(1), keys::F(10)}) {
      Start();
      Sel().StartDir = c.start_dir;
      Choose(c.member);
      S().Keys({key});
      end = S().Run([&] { ViewMember(Sh()); });
      EXPECT_EQ(end.how, Ended::kReturned) << Describe(end);
      EXPECT_TRUE(TempDirectories().empty());
      EXPECT_FALSE(Sel().MemberShown);
      EXPECT_NE(Sh().CurrentBrowser(), nullptr);
    }
  }
}

TEST_F(MemberExtractTest, FailedViewsSayWhyAndLeaveNothing) {
  const struct {
    const char* what;
    const char* member;
    const char* message;
  } cases[] = {
      {"a member the archive lacks", "NOSUCH.TXT", " Unable to open file."},
      {"an empty member", "EMPTY.TXT", " File is empty."},
      {"a name that could change the command line", "A>B", " Invalid member name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(t_.Path("command.log"));
    Start();
    Choose(c.member);
    // The script ends at the message's key; the copy and the directory are
    // gone even so.
    auto end = S().Run([&] { ViewMember(Sh()); });
    EXPECT_EQ(end.how, Ended::kScriptEnd) << Describe(end) << Dump();
    EXPECT_TRUE(Row(25).starts_with(c.message)) << Dump();
    EXPECT_TRUE(TempDirectories().empty());
    // The key: the row is blanked for the list that comes back.
    Start();
    Choose(c.member);
    AfterMessage().Keys({keys::kEnter});
    end = S().Run([&] { ViewMember(Sh()); });
    EXPECT_EQ(end.how, Ended::kReturned) << Describe(end) << Dump();
    EXPECT_EQ(Row(25), "");
    EXPECT_TRUE(TempDirectories().empty());
  }
}

TEST_F(MemberExtractTest, NamesThatCouldChangeTheLineOrNameNoFileAreRefusedBeforeAnythingRuns) {
  const char* names[] = {
      "", "-O", "A<B", "A>B", "A|B", "A\"B", "A/B", "A\\B", "A:B", "*.*", "A?", "A\tB", "A\x7F",
      // Blanks at either end: DOS would drop them and name another file.
      " A", "A ",
      // Devices, with or without an extension, in any case.
      "NUL", "CON.TXT", "prn", "AUX.C", "CLOCK$", "COM1", "lpt9.doc",
      // A "." at the end names a file DOS cannot see.
      "A.TXT.", "...",
  };
  for (const char* name : names) {
    for (const bool view : {true, false}) {
      SCOPED_TRACE(std::string(view ? "view " : "extract ") + name);
      Start();
      Choose(name);
      const auto end = S().Run([&] { view ? ViewMember(Sh()) : ExtractMember(Sh()); });
      EXPECT_EQ(end.how, Ended::kScriptEnd) << Describe(end);
      EXPECT_EQ(Row(25), " Invalid member name.  Press any key to continue...");
      EXPECT_TRUE(CommandLog().empty());
      EXPECT_TRUE(TempDirectories().empty());
    }
  }
  for (const char* name : {"README.TXT", "_X~1.TXT", "A#B$C", "\x81\x82.TXT", "MY NOTES.TXT", "COM10.TXT",
                           "LPTX", "NULL.TXT"}) {
    EXPECT_TRUE(MemberNameValid(name)) << name;
  }
}

TEST_F(MemberExtractTest, ANameWithABlankIsQuotedAndViewedAndExtracted) {
  t_.File("stage/my notes.txt", "notes with a blank\r\n");
  fvx::test::Zip(t_, "stage", "arc/blank.zip", {"my notes.txt"});
  Start();
  Sel().ArchiveName = "C:\\ARC\\BLANK.ZIP";
  Sel().MemberName = "my notes.txt";
  S().Keys({keys::F(10)});
  S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(CommandLog().at(1), "PKUNZIP -e C:\\ARC\\BLANK.ZIP \"my notes.txt\" C:\\!$! > NUL");
  EXPECT_TRUE(TempDirectories().empty());

  Sel().CurrentDir = "C:\\DOCS";
  AfterMessage().Keys({keys::kEnter});
  S().Run([&] { ExtractMember(Sh()); });
  EXPECT_EQ(CommandLog().at(3), "PKUNZIP -o C:\\ARC\\BLANK.ZIP \"my notes.txt\" C:\\DOCS > NUL");
  EXPECT_EQ(t_.Read("docs/MY NOTES.TXT"), "notes with a blank\r\n");
}

TEST_F(MemberExtractTest, ALeftoverOrUnwritableStartDirFallsBackToOtherDirectories) {
  TempTree tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  t_.Dir("work/!$!");  // left by a killed run
  Start(";D=" + tmp.Path());
  Sel().StartDir = "C:\\WORK";
  Choose("README.TXT");
  S().Keys({keys::F(10)});
  S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(CommandLog().at(1), "PKUNZIP -e C:\\ARC\\DOCS.ZIP README.TXT C:\\WORK\\!$!1 > NUL");
  EXPECT_EQ(t_.Names("work"), std::vector<std::string>{"!$!"});

  // Every name under StartDir taken: the host's temporary directory.
  for (int n = 1; n <= kTempDirAlternatives; ++n) t_.Dir("work/!$!" + std::to_string(n));
  Start(";D=" + tmp.Path());
  Sel().StartDir = "C:\\WORK";
  Choose("README.TXT");
  S().Keys({keys::F(10)});
  S().Run([&] { ViewMember(Sh()); });
  // A private directory of a name nobody could take first: "!$" and six
  // random characters.
  const std::string line = CommandLog().at(3);
  const std::string start = "PKUNZIP -e C:\\ARC\\DOCS.ZIP README.TXT D:\\!$";
  ASSERT_TRUE(line.starts_with(start) && line.ends_with(" > NUL")) << line;
  EXPECT_EQ(line.size(), start.size() + 6 + 6) << line;
  EXPECT_TRUE(tmp.Names().empty());
  EXPECT_EQ(t_.Names("work").size(), 100u) << "the leftovers are not touched";

  // A temporary directory no drive reaches: nothing can be made.
  Start();
  Sel().StartDir = "C:\\WORK";
  Choose("README.TXT");
  S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(Row(25), " Unable to create temp directory...  Press any key to continue...");
  EXPECT_EQ(CommandLog().size(), 4u) << "nothing run";
}

TEST_F(MemberExtractTest, ATempDirectoryThatCannotBeRemovedIsReported) {
  // An interpreter that leaves a file of its own beside the member.
  t_.File("interp/command", "#!/bin/sh\ntouch '" + t_.Path("work/!$!/stray") + "'\nexec " +
                                fvx::test::BuildDir() + "/fvx-command \"$@\"\n");
  Start();
  Sel().StartDir = "C:\\WORK";
  Choose("README.TXT");
  S().Keys({keys::F(10)});
  S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(Row(25), " Unable to remove temp directory.  Press any key to continue...");
  EXPECT_EQ(t_.Names("work/!$!"), std::vector<std::string>{"stray"}) << "the member itself is gone";
}

TEST_F(MemberExtractTest, AnInterpreterThatCannotStartIsASwapFailure) {
  comspec_.reset();  // the recording interpreter's setting goes first
  comspec_ = std::make_unique<ScopedEnv>("COMSPEC", t_.Path("interp/missing"));
  Start();
  Choose("README.TXT");
  auto end = S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(Row(25), " Swap failed....  Press any key to continue...");
  EXPECT_TRUE(TempDirectories().empty());
  Start();
  Choose("README.TXT");
  AfterMessage().Keys({keys::kEnter});
  end = S().Run([&] { ViewMember(Sh()); });
  EXPECT_EQ(end.how, Ended::kReturned) << Describe(end);
  EXPECT_TRUE(TempDirectories().empty());
  EXPECT_NE(Sh().CurrentBrowser(), nullptr);
}

TEST_F(MemberExtractTest, ABrowserThatCannotBeBuiltAgainEndsTheProgramAfterTheCleanUp) {
  Start();
  Choose("README.TXT");
  // Memory the child keeps (a resident program, say): the Browser's pages
  // no longer fit after the run.
  void* kept = nullptr;
  std::size_t kept_size = 0;
  // The second hook takes the largest free block once the child is done, just before the Browser
  // would be built again. The block's size is kept because freeing it needs the same number.
  SetChildProgramHooks([] {}, [&] {
    kept_size = static_cast<std::size_t>(LargestFreeBlock());
    kept = AllocChecked(kept_size);
  });
  const auto end = S().Run([&] { ViewMember(Sh()); });
  // A null pointer here would mean that the hook never ran and the test proved nothing.
  ASSERT_NE(kept, nullptr);
  FreeAndClear(kept, kept_size);
  EXPECT_EQ(end.how, Ended::kHalt) << Describe(end);
  EXPECT_EQ(end.halt_code, 153);
  EXPECT_TRUE(TempDirectories().empty());
  EXPECT_FALSE(Sel().MemberShown);
}

TEST_F(MemberExtractTest, ExtractionGoesIntoCurrentDirAndLeavesTheViewAlone) {
  t_.File("a.txt", "the file being viewed\r\n");
  Start();
  Sh().CurrentBrowser()->OpenFile("C:\\A.TXT");
  Sh().CurrentBrowser()->ShowWindow();
  Sel().CurrentDir = "C:\\DOCS";
  Choose("README.TXT");
  const std::string before = Dump();
  auto end = S().Run([&] { ExtractMember(Sh()); });
  EXPECT_EQ(end.how, Ended::kScriptEnd) << Describe(end);
  EXPECT_EQ(Row(25), " Extracted to README.TXT.  Press any key to continue...");
  EXPECT_EQ(CommandLog(),
            (std::vector<std::string>{"/C", "PKUNZIP -o C:\\ARC\\DOCS.ZIP README.TXT C:\\DOCS > NUL"}));
  EXPECT_EQ(t_.Read("docs/README.TXT"), "first line of the member\r\nsecond line\r\n");
  fs::remove(t_.Path("docs/README.TXT"));
  AfterMessage().Keys({keys::kEnter});
  end = S().Run([&] { ExtractMember(Sh()); });
  EXPECT_EQ(end.how, Ended::kReturned) << Describe(end);
  EXPECT_EQ(Dump(), before) << "the message goes with its key";
  EXPECT_EQ(Sh().CurrentBrowser()->FileName(), "C:\\A.TXT");

  // A run that fails says so, even where an older copy stays.
  for (const char* member : {"NOSUCH.TXT", "README.TXT"}) {
    t_.File("arc/docs.zip", "no longer an archive");
    Choose(member);
    if (t_.Exists("docs/" + std::string(member))) S().Pause(Milliseconds(1000)).Keys({0x1559});  // Y
    S().Run([&] { ExtractMember(Sh()); });
    EXPECT_EQ(Row(25), " Unable to extract file.  Press any key to continue...") << member;
  }
  EXPECT_EQ(t_.Read("docs/README.TXT"), "first line of the member\r\nsecond line\r\n");
}

TEST_F(MemberExtractTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  constexpr KeyCode kY = 0x1559, kN = 0x314E;
  const struct {
    const char* what;
    KeyCode key;
    bool replaced;
  } cases[] = {{"Y", kY, true}, {"N", kN, false}, {"Esc", keys::kEsc, false}, {"Enter: the default, N", keys::kEnter, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(t_.Path("command.log"));
    t_.File("docs/readme.txt", "the user's own readme");  // DOS sees it as README.TXT
    Start();
    Sel().CurrentDir = "C:\\DOCS";
    Choose("README.TXT");
    auto end = S().Run([&] { ExtractMember(Sh()); });
    EXPECT_EQ(end.how, Ended::kScriptEnd);
    EXPECT_EQ(Row(25), "File exists. Overwrite it? [N]");
    EXPECT_TRUE(CommandLog().empty()) << "nothing runs before the answer";
    Start();
    Sel().CurrentDir = "C:\\DOCS";
    Choose("README.TXT");
    S().Pause(Milliseconds(300)).Keys({c.key});
    end = S().Run([&] { ExtractMember(Sh()); });
    if (c.replaced) {
      EXPECT_EQ(end.how, Ended::kScriptEnd);
      EXPECT_EQ(Row(25), " Extracted to readme.txt.  Press any key to continue...") << "the host's name";
      EXPECT_EQ(t_.Read("docs/readme.txt"), "first line of the member\r\nsecond line\r\n");
    } else {
      EXPECT_EQ(end.how, Ended::kReturned) << Describe(end);
      EXPECT_EQ(Row(25), "");
      EXPECT_EQ(t_.Read("docs/readme.txt"), "the user's own readme");
      EXPECT_TRUE(CommandLog().empty());
    }
    EXPECT_EQ(t_.Names("docs"), std::vector<std::string>{"readme.txt"});
  }
}

TEST_F(MemberExtractTest, ExtractionNeverReplacesAReadOnlyFileOrTheArchive) {
  // The archive itself, in the directory it would be extracted into, and
  // a read-only file of the member's name.
  t_.File("docs/self.zip", fvx::test::StoredZip({{"self.zip", "not the archive"}, {"ro.txt", "new"}}));
  t_.File("docs/ro.txt", "kept");
  fs::permissions(t_.Path("docs/ro.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const char* member : {"SELF.ZIP", "RO.TXT"}) {
    SCOPED_TRACE(member);
    Start();
    Sel().CurrentDir = "C:\\DOCS";
    Sel().ArchiveName = "C:\\DOCS\\SELF.ZIP";
    Sel().MemberName = member;
    // Root may write any file, so DOS does not see it as read-only: the
    // question comes, and the unzipper refuses a file without write
    // permission all the same.
    if (geteuid() == 0 && std::string(member) == "RO.TXT") S().Pause(Milliseconds(300)).Keys({0x1559});
    const auto end = S().Run([&] { ExtractMember(Sh()); });
    EXPECT_EQ(end.how, Ended::kScriptEnd);
    EXPECT_EQ(Row(25), " Unable to extract file.  Press any key to continue...");
  }
  EXPECT_EQ(t_.Read("docs/ro.txt"), "kept");
  EXPECT_EQ(fs::status(t_.Path("docs/ro.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(t_.Read("docs/self.zip").substr(0, 4), "PK\x03\x04");
}

TEST_F(MemberExtractTest, AMemberLargerThanTheDiskHoldsIsDiskFull) {
  t_.Dir("small");
  if (mount("tmpfs", t_.Path("small").c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  t_.File("stage/big.bin", std::string(2 << 20, 'x'));
  fvx::test::Zip(t_, "stage", "arc/big.zip", {"big.bin"});
  const struct {
    const char* what;
    bool view;
    std::int64_t size;  // as the list gave it; 0: the unzipper finds out
  } cases[] = {
      {"a view, the size known", true, 2 << 20},
      {"a view, the unzipper's check", true, 0},
      {"an extraction, the size known", false, 2 << 20},
      {"an extraction, the unzipper's check", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(t_.Path("command.log"));
    Start();
    Sel().StartDir = "C:\\SMALL";
    Sel().CurrentDir = "C:\\SMALL";
    Sel().ArchiveName = "C:\\ARC\\BIG.ZIP";
    Sel().MemberName = "BIG.BIN";
    Sel().MemberSize = c.size;
    const auto end = S().Run([&] { c.view ? ViewMember(Sh()) : ExtractMember(Sh()); });
    EXPECT_EQ(end.how, Ended::kScriptEnd);
    EXPECT_EQ(Row(25), " Disk full.  Press any key to continue...");
    EXPECT_EQ(CommandLog().empty(), c.size != 0) << "a size known to be too large runs nothing";
    EXPECT_TRUE(t_.Names("small").empty()) << "no copy, no directory";
  }
  umount(t_.Path("small").c_str());
}

// Runs `body` in a process of its own as user `uid` (group the same); its
// exit status.
int AsUser(uid_t uid, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(MemberExtractTest, AnotherUserCanNeitherReadNorBlockAViewInASharedTemporaryDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be two other users";
  constexpr uid_t kViewer = 64001, kOther = 64002;
  // The drive is readable by all; the start-up directory is not the
  // viewer's to write in; the temporary directory is shared (1777).
  for (const char* dir : {"", "arc", "interp", "work"}) chmod(t_.Path(dir).c_str(), 0755);
  t_.Dir("shared");
  chmod(t_.Path("shared").c_str(), 01777);
  ScopedEnv tmpdir("TMPDIR", t_.Path("shared"));
  // The interpreter tells where the copy is and how it is kept, then waits
  // until the other user has tried it.
  const std::string note = t_.Path("shared/note");
  t_.File("interp/command", "#!/bin/sh\n" + fvx::test::BuildDir() + "/fvx-command \"$@\"\n" +
                                "for f in \"$TMPDIR\"/'!$'*/README.TXT; do stat -c '%n %a %u' \"$(dirname \"$f\")\" \"$f\"; done > " +
                                note + ".tmp\nmv " + note + ".tmp " + note + "\n" +
                                "for i in $(seq 100); do [ -e " + note + ".done ] && break; sleep 0.1; done\n");
  chmod(t_.Path("interp/command").c_str(), 0755);

  // The other user takes every fixed name first.
  ASSERT_EQ(AsUser(kOther, [&] {
              for (int n = 0; n <= kTempDirAlternatives; ++n) {
                const std::string name = t_.Path("shared/!$!" + (n == 0 ? std::string() : std::to_string(n)));
                if (mkdir(name.c_str(), 0777) != 0) return 1;
              }
              return 0;
            }),
            0);

  const pid_t viewer = fork();
  if (viewer == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kViewer) != 0 || setuid(kViewer) != 0) _exit(99);
    Start(";D=" + t_.Path("shared"));
    Sel().StartDir = "C:\\WORK";
    Choose("README.TXT");
    S().Keys({keys::F(10)});
    S().Run([&] { ViewMember(Sh()); });
    _exit(Sel().MemberShown ? 2 : 0);
  }
  for (int i = 0; i < 200 && !t_.Exists("shared/note"); ++i) usleep(50000);
  const std::string seen = t_.Read("shared/note");
  // "DIR 700 UID" then "DIR/README.TXT 600 UID".
  std::istringstream lines(seen);
  std::string dir, dir_mode, dir_owner, file, file_mode, file_owner;
  lines >> dir >> dir_mode >> dir_owner >> file >> file_mode >> file_owner;
  EXPECT_EQ(dir_mode, "700") << seen;
  EXPECT_EQ(file_mode, "600") << seen;
  EXPECT_EQ(dir_owner, std::to_string(kViewer)) << seen;
  EXPECT_EQ(fs::path(dir).filename().string().substr(0, 2), "!$") << seen;
  EXPECT_EQ(fs::path(dir).filename().string().size(), 8u) << "six characters nobody could guess: " << seen;
  // While it is viewed, the other user can neither read the copy nor list
  // the directory.
  EXPECT_EQ(AsUser(kOther, [&] {
              const bool read = std::ifstream(file).good();
              const bool listed = opendir(dir.c_str()) != nullptr;
              return read || listed ? 1 : 0;
            }),
            0);
  t_.File("shared/note.done", "");
  int status = 0;
  waitpid(viewer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(dir)) << "the view's directory is gone";
  EXPECT_EQ(t_.Names("shared").size(), 100u + 2u) << "the other user's hundred names, the notes";
}

}  // namespace
}  // namespace fvx::zip::test
