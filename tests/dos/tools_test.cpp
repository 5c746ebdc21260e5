// The built helper programs: pkunzip on archives made with zip (and built
// byte by byte where zip would not store the name), and fvx-command on the
// lines the viewer gives it, hostile member names included.
#include "tests/dos/dos_fixture.h"
#include "dos/dos_names.h"

namespace fvx::test {
namespace {

const std::string kPkunzip = BuildDir() + "/pkunzip";
const std::string kFvxCommand = BuildDir() + "/fvx-command";

class PkunzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kPkunzip)) << kPkunzip << " is not built";
    t_.Dir("out");
  }
  int Pkunzip(const std::string& mode, const std::string& archive, const std::string& member,
              const std::vector<std::string>& env = {}) {
    return RunProgram({kPkunzip, mode, t_.Path(archive), member, t_.Path("out")}, env);
  }
  TempTree t_;
};

TEST_F(PkunzipTest, ExtractsTheMemberWithoutItsPathUnderItsDosName) {
  t_.File("stage/docs/ReadMe.txt", "hello\r\n");
  t_.File("stage/top.txt", "top");
  Zip(t_, "stage", "a.zip", {"docs", "top.txt"});
  EXPECT_EQ(Pkunzip("-e", "a.zip", "README.TXT"), 0);
  EXPECT_EQ(t_.Names("out"), std::vector<std::string>{"README.TXT"});
  EXPECT_EQ(t_.Read("out/README.TXT"), "hello\r\n");
  EXPECT_NE(Pkunzip("-e", "a.zip", "NOSUCH.TXT"), 0);
  EXPECT_NE(Pkunzip("-e", "missing.zip", "TOP.TXT"), 0);
  EXPECT_EQ(t_.Names("out"), std::vector<std::string>{"README.TXT"}) << "no temporary file left behind";
}

TEST_F(PkunzipTest, ExtractKeepsAnExistingFileOverwriteReplacesItsCaseTwin) {
  t_.File("stage/ReadMe.txt", "new");
  Zip(t_, "stage", "a.zip", {"ReadMe.txt"});
  t_.File("out/readme.txt", "old");
  EXPECT_NE(Pkunzip("-e", "a.zip", "README.TXT"), 0);
  EXPECT_EQ(t_.Read("out/readme.txt"), "old");
  EXPECT_EQ(Pkunzip("-o", "a.zip", "README.TXT"), 0);
  EXPECT_EQ(t_.Names("out"), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(t_.Read("out/readme.txt"), "new");
}

TEST_F(PkunzipTest, PatternCharactersInNamesMatchOnlyThemselves) {
  const std::pair<std::string, std::string> files[] = {
      {"q?r.txt", "question"}, {"qxr.txt", "x"}, {"[x].txt", "bracket"}, {"x.txt", "plain"},
      {"-dash.txt", "dash"}, {"a*.c", "star"}, {"ab.c", "ab"}, {"b\\c.txt", "backslash"},
  };
  std::vector<std::string> names;
  for (const auto& [name, content] : files) {
    t_.File("stage/" + name, content);
    names.push_back("./" + name);
  }
  Zip(t_, "stage", "p.zip", names);
  for (const auto& [name, content] : files) {
    const std::string dos = name == "b\\c.txt" ? "C.TXT" : dosnames::AsciiUpper(name);
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    EXPECT_EQ(Pkunzip("-e", "p.zip", dos), 0) << dos;
    EXPECT_EQ(t_.Names("out"), std::vector<std::string>{dos}) << dos;
    EXPECT_EQ(t_.Read("out/" + dos), content) << dos;
  }
}

TEST_F(PkunzipTest, RefusesSymlinkDirectoryAndEncryptedMembers) {
  t_.Link("link.txt", "/etc/passwd");
  t_.File("dir/inner.txt");
  t_.File("secret.txt", "secret");
  Zip(t_, "", "s.zip", {"link.txt", "dir"});
  ASSERT_EQ(RunProgram({"zip", "-q", "-P", "pw", t_.Path("e.zip"), "secret.txt"}, {}, t_.Path()), 0);
  const std::pair<const char*, const char*> refused[] = {
      {"s.zip", "LINK.TXT"}, {"s.zip", "DIR"}, {"e.zip", "SECRET.TXT"}};
  for (const auto& [archive, member] : refused) EXPECT_NE(Pkunzip("-o", archive, member), 0) << member;
  EXPECT_TRUE(t_.Names("out").empty());
  EXPECT_EQ(Pkunzip("-o", "s.zip", "INNER.TXT"), 0);  // a file below a directory member is fine
}

TEST_F(PkunzipTest, StoredPathsAndTheEnvironmentCannotMoveTheOutput) {
  std::ofstream(t_.Path("h.zip"), std::ios::binary) << StoredZip({
      {"../../evil.txt", "evil"},
      {"/tmp/abs.txt", "abs"},
      {"dos\\path\\b.txt", "b"},
      {"crlf.txt", "a\r\nb\r\n"},
  });
  // Options unzip would take from its environment and that would change
  // what it extracts, or where.
  const std::vector<std::string> env = {"UNZIP=-x *", "UNZIPOPT=-x *", "ZIPINFO=-x *", "ZIPINFOOPT=-x *"};
  for (const char* member : {"EVIL.TXT", "ABS.TXT", "B.TXT", "CRLF.TXT"}) {
    EXPECT_EQ(Pkunzip("-e", "h.zip", member, env), 0) << member;
  }
  EXPECT_EQ(t_.AllPaths(), (std::vector<std::string>{"h.zip", "out", "out/ABS.TXT", "out/B.TXT", "out/CRLF.TXT",
                                                     "out/EVIL.TXT"}));
  EXPECT_EQ(t_.Read("out/CRLF.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(t_.Read("out/EVIL.TXT"), "evil");
}

class FvxCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kFvxCommand)) << kFvxCommand << " is not built";
    ASSERT_TRUE(fs::exists(kPkunzip)) << kPkunzip << " is not built";
    t_.File("in.txt", "input\n");
    outside_.File("secret", "outside");
    t_.Link("fileout", outside_.Path("secret"));
  }
  int Command(const std::string& line) {
    return RunProgram({kFvxCommand, "/C", line}, {"FVX_DRIVES=" + t_.Drive('C')}, t_.Path());
  }
  TempTree t_, outside_;
};

TEST_F(FvxCommandTest, ThePkunzipLineOfTheViewerThroughRunCommand) {
  t_.File("stage/docs/readme.txt", "member text");
  t_.Dir("arc");
  Zip(t_, "stage", "arc/docs.zip", {"docs"});
  t_.Dir("work/!$!");
  ScopedCwd cwd(t_.Path());
  ScopedEnv comspec("COMSPEC", std::nullopt);  // the default: fvx-command beside this program
  DosSession session(t_.Drive('C'));
  EXPECT_EQ(RunCommand("PKUNZIP -e C:\\ARC\\DOCS.ZIP README.TXT C:\\WORK\\!$! > NUL"), 0);
  EXPECT_EQ(t_.Read("work/!$!/README.TXT"), "member text");
}

TEST_F(FvxCommandTest, HostileMemberNamesRunNothingAndWriteNothingElse) {
  std::ofstream(t_.Path("h.zip"), std::ios::binary) << StoredZip({
      {"A>B", "arrow"}, {"X;touch Y", "semicolon"}, {"$(touch Z)", "subst"}, {">", "bare arrow"}, {"|", "pipe"},
  });
  t_.Dir("t");
  const auto before = t_.AllPaths();
  const struct {
    const char* member;
    bool extracted;
  } cases[] = {
      {"A>B", true},  // an ordinary name inside a word
      {"|", true},
      {"X;touch Y", false},  // two words: pkunzip refuses the count
      {"$(touch Z)", false},
      {">", false},  // a redirection word: the line redirects its output twice and is refused
  };
  for (const auto& c : cases) {
    const int status = Command(std::string("PKUNZIP -e C:\\H.ZIP ") + c.member + " C:\\T > NUL");
    EXPECT_EQ(status == 0, c.extracted) << c.member;
  }
  auto expected = before;
  expected.push_back("t/A>B");
  expected.push_back("t/|");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t_.AllPaths(), expected);
  EXPECT_EQ(t_.Read("t/A>B"), "arrow");
}

TEST_F(FvxCommandTest, RedirectionsDosPathsAndNoShell) {
  const struct {
    const char* line;
    int status;
    const char* file;     // what the line must have written ...
    const char* content;  // ... and its content; nullptr: the file must not exist
  } cases[] = {
      {"CAT < C:\\IN.TXT > C:\\OUT.TXT", 0, "OUT.TXT", "input\n"},
      {"cat C:\\in.txt >> c:\\out.txt", 0, "OUT.TXT", "input\ninput\n"},
      {"ECHO $HOME `id` a;b && c | d > C:\\ECHO.TXT", 0, "ECHO.TXT", "$HOME `id` a;b && c | d\n"},
      {"ECHO quiet > NUL", 0, "NUL", nullptr},
      {"CAT C:\\..\\..\\..\\ETC\\HOSTNAME > C:\\ESC.TXT", 1, "ESC.TXT", ""},  // stays on the drive
      {"CAT C:\\FILEOUT > C:\\LEAK.TXT", 1, "LEAK.TXT", nullptr},           // a symlink out: refused
      {"CAT C:\\IN.TXT > C:\\A.TXT > C:\\B.TXT", 1, "A.TXT", nullptr},       // two outputs: refused
      {"CAT C:\\IN.TXT >", 1, "B.TXT", nullptr},
      {"NOSUCHPROGRAM > C:\\NP.TXT", 127, "NP.TXT", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Command(c.line), c.status) << c.line;
    if (c.content == nullptr) {
      EXPECT_FALSE(t_.Exists(c.file)) << c.line;
    } else {
      EXPECT_EQ(t_.Read(c.file), c.content) << c.line;
    }
  }
  EXPECT_FALSE(t_.Exists("B.TXT"));
  EXPECT_EQ(outside_.Names(), std::vector<std::string>{"secret"});
}

TEST_F(FvxCommandTest, RedirectionsTakeOnlyRegularFilesAndNamesDosCouldCreate) {
  ASSERT_EQ(RunProgram({"mkfifo", t_.Path("fifo")}), 0);
  t_.Dir("sub");
  const auto before = t_.AllPaths();
  // `timeout` ends a line that blocks: its status (124) then fails the case.
  const auto command = [this](const std::string& line) {
    return RunProgram({"timeout", "10", kFvxCommand, "/C", line}, {"FVX_DRIVES=" + t_.Drive('C')}, t_.Path());
  };
  for (const char* line : {
           "ECHO x > C:\\FIFO",   // no reader: the open would wait for one
           "ECHO x >> C:\\FIFO",
           "CAT < C:\\FIFO",      // no writer: the read would wait for one
           "ECHO x > C:\\SUB",    // a directory
           "ECHO x > C:\\*.*",
           "ECHO x > C:\\A?B.TXT",
           "ECHO x > A<B>C|D.TXT",
           "ECHO x > PRN",
           "ECHO x > C:\\NODIR\\X.TXT",
       }) {
    EXPECT_EQ(command(line), 1) << line;
  }
  EXPECT_EQ(t_.AllPaths(), before) << "nothing was created";
}

}  // namespace
}  // namespace fvx::test
