// The command line in DOS form, as the viewer's start-up reads it.
#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

std::vector<std::string> Args(const std::vector<std::string>& typed) {
  std::vector<const char*> argv = {"fvx"};
  for (const auto& t : typed) argv.push_back(t.c_str());
  return DosArguments(static_cast<int>(argv.size()), argv.data());
}

// A host path as typed, with "\\" for "/".
std::string AsDos(std::string text) {
  for (char& ch : text) {
    if (ch == '/') ch = '\\';
  }
  return text;
}

class ArgsTest : public ::testing::Test {
 protected:
  ArgsTest() {
    tree_.File("work/readme.txt");
    tree_.File("work/my document.text");
    tree_.File("work/sub/x.c");
    tree_.File("other/notes.txt");
    tree_.Link("work/up", tree_.Path("other"));
    cwd_.emplace(tree_.Path("work"));
  }
  TempTree tree_;
  std::optional<ScopedCwd> cwd_;
};

TEST_F(ArgsTest, ExistingNamesInDosFormTheRestAsTyped) {
  DosSession session(tree_.Drive('C') + ";E=/etc");
  const struct {
    std::string typed;
    std::string dos;
  } cases[] = {
      {"readme.txt", "README.TXT"},  // a bare name stays bare
      {"sub/x.c", "SUB\\X.C"},
      {"sub", "SUB"},
      {"sub/", "SUB"},
      {"my document.text", "MYDOCU~1.TEX"},
      {"./readme.txt", "C:\\WORK\\README.TXT"},
      {"sub/../readme.txt", "C:\\WORK\\README.TXT"},
      {"../other/notes.txt", "C:\\OTHER\\NOTES.TXT"},
      {"up/notes.txt", "C:\\OTHER\\NOTES.TXT"},  // through a symlink: where it really is
      {tree_.Path("work/sub/x.c"), "C:\\WORK\\SUB\\X.C"},
      {"/etc/passwd", "E:\\PASSWD"},
      {"*.txt", "*.txt"},  // a mask
      {"sub/*.c", "sub\\*.c"},
      {"missing.txt", "missing.txt"},
      {"missing/y.c", "missing\\y.c"},
      {"C:\\WORK\\README.TXT", "C:\\WORK\\README.TXT"},  // already DOS: no such host name
  };
  for (const auto& c : cases) EXPECT_EQ(Args({c.typed}), std::vector<std::string>{c.dos}) << c.typed;
  EXPECT_EQ(Args({"readme.txt", "*.c", "sub/x.c"}), (std::vector<std::string>{"README.TXT", "*.c", "SUB\\X.C"}));
  EXPECT_TRUE(Args({}).empty());
}

TEST_F(ArgsTest, RootDriveAndEntriesOnNoDrive) {
  {
    DosSession session("C=/");
    EXPECT_EQ(Args({"/etc/passwd"}), std::vector<std::string>{"C:\\ETC\\PASSWD"});
    EXPECT_EQ(Args({"readme.txt"}), std::vector<std::string>{"README.TXT"});
    EXPECT_TRUE(session.Problems().empty());
  }
  // A host path outside every drive would be read as a path on the current
  // drive (C:\ETC\PASSWD under the drive's root): it is a problem that stops
  // the program instead. So is any relative name while the working
  // directory lies outside the drives.
  const struct {
    const char* drives_under;  // the drive's directory in the tree
    const char* cwd;
    std::string typed;
    bool on_no_drive;
  } cases[] = {
      {"work", "work", "/etc/passwd", true},
      {"work", "work", "../other/notes.txt", true},
      {"work", "work", "up/notes.txt", true},     // a symlink out of the drive
      {"work", "work", "up/../readme.txt", true},  // ".." climbs from where "up" really is
      {"work", "work", "../other/*.txt", true},    // a mask outside
      {"work", "work", "/nonexistent-fvx-dir/x.txt", true},
      {"other", "work", "notes.txt", true},        // the working directory is outside
      {"other", "work", "*.*", true},
      {"work", "work", "readme.txt", false},
      {"work", "work", "missing/y.c", false},
      {"work", "work", "sub/../readme.txt", false},
      {"other", "work", "C:\\NOTES.TXT", false},  // typed in DOS form
      {"other", "work", "\\NOTES.TXT", false},
  };
  for (const auto& c : cases) {
    ScopedCwd cwd(tree_.Path(c.cwd));
    DosSession session(tree_.Drive('C', c.drives_under));
    Args({c.typed});
    std::vector<std::string> lines;
    for (const StartupProblem& p : session.Problems()) {
      lines.push_back(p.text);
      EXPECT_TRUE(p.stops) << c.typed;
    }
    const auto expected = c.on_no_drive ? std::vector<std::string>{c.typed + " is on no drive; see FVX_DRIVES"}
                                        : std::vector<std::string>{};
    EXPECT_EQ(lines, expected) << c.typed << " with the drive on " << c.drives_under;
  }
}

TEST_F(ArgsTest, AMaskInAHostDirectoryNamedFromTheRootMapsThroughTheDrives) {
  DosSession session(tree_.Drive('C') + ";E=/etc");
  const struct {
    std::string typed;
    std::string dos;
  } cases[] = {
      {tree_.Path("work/sub") + "/*.c", "C:\\WORK\\SUB\\*.c"},
      {tree_.Path("work") + "/*.txt", "C:\\WORK\\*.txt"},
      {tree_.Path("") + "/*.*", "C:\\*.*"},   // the drive's own root
      {"/etc/*.conf", "E:\\*.conf"},
      {"./sub/*.c", "C:\\WORK\\SUB\\*.c"},
      {"../other/*.txt", "C:\\OTHER\\*.txt"},
      {"up/*.txt", "up\\*.txt"},   // relative: the start-up's rules take it in the directory
      {tree_.Path("work/nope") + "/*.c", AsDos(tree_.Path("work/nope") + "/*.c")},   // no such directory
  };
  for (const auto& c : cases) EXPECT_EQ(Args({c.typed}), std::vector<std::string>{c.dos}) << c.typed;
}

TEST_F(ArgsTest, RelativeNamesBecomeFullOnceTheDirectoryChanged) {
  DosSession session(tree_.Drive('C'));
  ASSERT_EQ(ChangeDirectory("C:\\OTHER"), 0);
  EXPECT_EQ(Args({"readme.txt"}), std::vector<std::string>{"C:\\WORK\\README.TXT"});
}

}  // namespace
}  // namespace fvx::test
