// Drives, the start-up directory, changing directories, DOS paths and what
// they lead to on the host, on temporary directories mounted as drives.
#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

// Checks how the FVX_DRIVES list becomes drive letters, where a session starts, and how DOS paths
// are walked, normalised and mapped to host paths. The drive tests build temporary trees, set the
// environment or working directory where needed, and then open a DosSession. Free functions such
// as ChangeDirectory and HostPath take no session argument and answer from the state it set up, so
// the session must be open before they are called. Links that lead out of a tree check that a
// drive keeps to its own root.
TEST(Drives, TableFromTheEnvironmentOrTheDefault) {
  TempTree c, d;
  {
    // Five entries and a blank one, of which two mount: a lower-case c is accepted, the blank,
    // "bogus" and the digit 1 give no drive, D loses its trailing slash, and the second C is
    // ignored.
    ScopedEnv env("FVX_DRIVES", "c=" + c.Path() + ";;bogus;D=" + d.Path() + "/;1=/x;C=/");
    DosSession session;
    EXPECT_TRUE(DriveValid('C'));
    EXPECT_TRUE(DriveValid('d'));
    EXPECT_FALSE(DriveValid('E'));
    EXPECT_FALSE(DriveValid('A'));
    int valid = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) valid += DriveValid(letter) ? 1 : 0;
    EXPECT_EQ(valid, 2);
    EXPECT_EQ(HostPath("C:\\"), c.Path());  // the first entry of a letter counts
    EXPECT_EQ(HostPath("D:\\"), d.Path());
  }
  {
    ScopedEnv env("FVX_DRIVES", std::nullopt);
    DosSession session;
    EXPECT_TRUE(DriveValid('C'));
    EXPECT_FALSE(DriveValid('D'));
    EXPECT_EQ(HostPath("C:\\etc"), "/etc");
  }
}

TEST(Drives, RootsThatCannotServeAreToldAndLeftOut) {
  TempTree tree;
  tree.File("plain.txt");
  tree.Dir("data");
  // C and H are good; the four entries between them fail in turn for a relative path, a missing
  // directory, a plain file and a lack of "=". The problems are expected in that order.
  DosSession session(tree.Drive('C', "data") + ";D=relative/dir;E=" + tree.Path("missing") + ";F=" +
                     tree.Path("plain.txt") + ";G;" + tree.Drive('H'));
  std::vector<std::string> lines;
  for (const StartupProblem& p : session.Problems()) {
    lines.push_back(p.text);
    EXPECT_FALSE(p.stops) << p.text;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "drive D=relative/dir is left out: its directory is not an absolute path; see FVX_DRIVES",
                       "drive E=" + tree.Path("missing") + " is left out: no such directory; see FVX_DRIVES",
                       "drive F=" + tree.Path("plain.txt") + " is left out: not a directory; see FVX_DRIVES",
                       "\"G\" is not a drive (LETTER=DIRECTORY); see FVX_DRIVES",
                   }));
  std::string valid;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (DriveValid(letter)) valid += letter;
  }
  EXPECT_EQ(valid, "CH");
  EXPECT_EQ(HostPath("C:\\"), tree.Path("data"));
}

// The first usable entry of a letter is the drive; a later one, in any
// case, is told (one whose earlier entry was left out is no duplicate).
TEST(Drives, ALetterGivenTwiceIsTold) {
  TempTree tree;
  tree.Dir("one");
  tree.Dir("two");
  // D=missing is left out and so does not take the letter, which leaves D=two as the first usable
  // entry and makes D=one the duplicate.
  DosSession session(tree.Drive('C', "one") + ";c=" + tree.Path("two") + ";D=" +
                     tree.Path("missing") + ";D=" + tree.Path("two") + ";" +
                     tree.Drive('D', "one"));
  std::vector<std::string> lines;
  for (const StartupProblem& p : session.Problems()) {
    lines.push_back(p.text);
    EXPECT_FALSE(p.stops) << p.text;
  }
  // The message quotes the letter as typed (c) but names the drive in upper case (C).
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "drive c=" + tree.Path("two") +
                           " is left out: drive C is given before it; see FVX_DRIVES",
                       "drive D=" + tree.Path("missing") + " is left out: no such directory; see FVX_DRIVES",
                       "drive D=" + tree.Path("one") +
                           " is left out: drive D is given before it; see FVX_DRIVES",
                   }));
  EXPECT_EQ(HostPath("C:\\"), tree.Path("one"));
  EXPECT_EQ(HostPath("D:\\"), tree.Path("two"));
}

TEST(Drives, ATableWithNoUsableDriveStopsTheProgram) {
  DosSession session("C=/nonexistent-fvx-drive");
  // One entry gives two problems: its own, which does not stop, then the empty table, which does.
  // A wrong count must end the test here, as the lines below index both.
  ASSERT_EQ(session.Problems().size(), 2u);
  EXPECT_FALSE(session.Problems()[0].stops);
  EXPECT_EQ(session.Problems()[1].text, "no drive is left to use; see FVX_DRIVES");
  EXPECT_TRUE(session.Problems()[1].stops);
}

TEST(Drives, StartUpDriveIsTheLongestRootAboveTheWorkingDirectory) {
  TempTree tree;
  tree.Dir("data/my projects/src");
  ScopedCwd cwd(tree.Path("data/my projects/src"));
  // Both C and E hold the working directory; E has the longer root and wins although C is listed
  // first. What remains below it, "my projects/src", is shown by its 8.3 names as MYPROJ~1\SRC.
  DosSession session(tree.Drive('C') + ";E=" + tree.Path("data") + ";F=/nonexistent-fvx-drive");
  EXPECT_EQ(CurrentDriveLetter(), 'E');
  EXPECT_EQ(CurrentDirectory(), "E:\\MYPROJ~1\\SRC");
  EXPECT_EQ(CurrentDirectory('C'), "C:\\");  // other drives start at their root
  EXPECT_EQ(CurrentDirectory('Q'), "");
}

TEST(Drives, OutsideEveryDriveStartsAtTheFirstRoot) {
  TempTree tree, elsewhere;
  ScopedCwd cwd(elsewhere.Path());
  DosSession session("D=" + tree.Path());
  EXPECT_EQ(CurrentDriveLetter(), 'D');
  EXPECT_EQ(CurrentDirectory(), "D:\\");
}

class DriveTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the session is already open when the files
  // appear; the tests rely on the drives seeing entries made later.
  DriveTest() {
    c_.File("readme.txt", "C readme");
    c_.File("sub/deep/x.c");
    c_.File("sub/ReadMe.TXT", "sub readme");
    c_.Dir("my docs");
    c_.Link("in", "sub");
    c_.Link("dirout", outside_.Path());
    c_.Link("fileout", outside_.Path("secret"));
    c_.Link("dangling", c_.Path("nothing-here"));
    outside_.File("secret", "outside");
    d_.Dir("work");
  }
  // Declaration order counts: cwd_ and session_ use the trees' paths, so the trees come first and
  // are destroyed last.
  TempTree c_, d_, outside_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C') + ";" + d_.Drive('D')};
};

TEST_F(DriveTest, ChangeDirectoryStepByStep) {
  const struct {
    const char* path;
    DosError error;
    const char* current;  // CurrentDirectory() afterwards
  } steps[] = {
      {"", 0, "C:\\"},
      {"sub", 0, "C:\\SUB"},
      {"DEEP", 0, "C:\\SUB\\DEEP"},
      {"..\\..\\..\\..", 0, "C:\\"},  // ".." at the root stays there
      {"c:/sub/deep", 0, "C:\\SUB\\DEEP"},
      {"D:", 0, "D:\\"},  // the drive alone makes it current
      {"work", 0, "D:\\WORK"},
      {"C:", 0, "C:\\SUB\\DEEP"},  // each drive kept its own directory
      {"\\MYDOCS~1", 0, "C:\\MYDOCS~1"},
      {"\\my docs", 0, "C:\\MYDOCS~1"},  // the host name reaches it too, seen as its alias
      {"D:\\WORK\\..", 0, "D:\\"},  // a drive in the path makes that drive current
      {"C:in", doserr::kPathNotFound, "D:\\"},  // relative to C:\MYDOCS~1, which has none
      {"Q:", doserr::kInvalidDrive, "D:\\"},
      {"Q:\\X", doserr::kInvalidDrive, "D:\\"},
      {"C:\\NOSUCH", doserr::kPathNotFound, "D:\\"},
      {"C:\\README.TXT", doserr::kPathNotFound, "D:\\"},  // a file
      {"C:\\DIROUT", doserr::kPathNotFound, "D:\\"},  // a symlink out of the drive
      {"C:\\DANGLING", doserr::kPathNotFound, "D:\\"},
      {"C:\\IN", 0, "C:\\IN"},  // a symlink inside the drive
  };
  std::size_t i = 0;
  // The steps share one session and build on each other, so a row cannot be moved alone. A failed
  // change must leave drive and directory as they were, which is why the failing rows all expect
  // D:\.
  for (const auto& s : steps) {
    ++i;
    EXPECT_EQ(ChangeDirectory(s.path), s.error) << "step " << i << ": " << s.path;
    EXPECT_EQ(CurrentDirectory(), s.current) << "step " << i << ": " << s.path;
  }
  EXPECT_EQ(CurrentDirectory('C'), "C:\\IN");
  EXPECT_EQ(CurrentDirectory('D'), "D:\\");
}

TEST_F(DriveTest, FullDosPathsAreLexicalAndStayOnTheirDrive) {
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), 0);
  ASSERT_EQ(ChangeDirectory("D:\\WORK"), 0);
  // Coming back to C last leaves C:\SUB current while D keeps D:\WORK, the two bases the relative
  // paths below start from.
  ASSERT_EQ(ChangeDirectory("C:"), 0);
  const struct {
    const char* path;
    const char* full;
  } cases[] = {
      {"readme.txt", "C:\\SUB\\README.TXT"},
      {"a/b\\c", "C:\\SUB\\A\\B\\C"},
      {"\\a\\..\\..\\..\\b", "C:\\B"},
      {"..", "C:\\"},
      {".\\x.", "C:\\SUB\\X"},  // a trailing dot is dropped
      {"D:x.txt", "D:\\WORK\\X.TXT"},  // relative to D's own directory
      {"d:\\", "D:\\"},
      {"", "C:\\SUB"},
      {"Q:\\X", ""},
  };
  // A and B need not exist, as the text alone is worked on. In \a\..\..\..\b the first ".."
  // removes A and the other two stay at the root, which gives C:\B.
  for (const auto& c : cases) EXPECT_EQ(FullDosPath(c.path), c.full) << c.path;
}

TEST_F(DriveTest, HostPathsResolveThroughTheViewAndNeverLeaveTheDrive) {
  const struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\README.TXT", c_.Path("readme.txt")},
      {"C:\\SUB\\README.TXT", c_.Path("sub/ReadMe.TXT")},
      {"c:\\sub\\deep\\X.C", c_.Path("sub/deep/x.c")},
      {"C:\\SUB\\NEW.TXT", c_.Path("sub/NEW.TXT")},  // missing: as given
      {"C:\\NOSUCH\\NEW.TXT", c_.Path("NOSUCH/NEW.TXT")},
      {"C:\\..\\..\\ETC\\PASSWD", c_.Path("ETC/PASSWD")},
      {"C:\\IN\\DEEP", c_.Path("sub/deep")},
      {"C:\\DIROUT\\SECRET", ""},  // through a symlink out of the drive
      {"C:\\FILEOUT", ""},
      {"C:\\SUB\\NUL", "/dev/null"},
      {"Q:\\X", ""},
  };
  // Existing names match in any case and come back in the host's spelling, while a missing part is
  // kept as typed. An empty result means that the path reaches nothing on the host.
  for (const auto& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
}

TEST_F(DriveTest, DirectoryAndExistenceQueries) {
  const struct {
    const char* path;
    bool directory;
    bool exists;
  } cases[] = {
      {"C:\\", true, true},
      {"C:", true, true},
      {"C:\\SUB", true, true},
      {"sub\\deep\\", true, true},
      {"C:\\README.TXT", false, true},
      {"C:\\MISSING.TXT", false, false},
      {"C:\\MISSING\\X.C", false, false},
      {"C:\\SUB\\NUL", false, true},  // the device, in an existing directory
      {"C:\\NOSUCH\\NUL", false, false},
      {"C:\\IN", true, true},
      {"C:\\DIROUT", false, true},  // an entry, but not one to enter
      {"C:\\DANGLING", false, true},
      {"Q:\\", false, false},
      {"", false, false},
  };
  // A link that leaves the drive or dangles is an entry that exists but cannot be entered. The
  // empty path is neither, although ChangeDirectory accepts it as no change.
  for (const auto& c : cases) {
    EXPECT_EQ(PathIsDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
  }
}

TEST(DirPrefix, AddsABackslashOnlyWhereNeeded) {
  EXPECT_EQ(DirPrefix(""), "");
  // "C:" stays bare because C:X means X in the drive's current directory; a backslash would move
  // it to the root.
  EXPECT_EQ(DirPrefix("C:"), "C:");
  EXPECT_EQ(DirPrefix("C:\\"), "C:\\");
  EXPECT_EQ(DirPrefix("C:\\DOCS"), "C:\\DOCS\\");
}

}  // namespace
}  // namespace fvx::test
