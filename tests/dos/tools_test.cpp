// The built helper programs: pkunzip on archives made with zip (and built
// byte by byte where zip would not store the name), and fvx-command on the
// lines the viewer gives it, hostile member names included.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>

#include "tests/dos/dos_fixture.h"
#include "dos/dos_names.h"

namespace fvx::test {
namespace {

const std::string kPkunzip = BuildDir() + "/pkunzip";
const std::string kFvxCommand = BuildDir() + "/fvx-command";

// The state letter of a process (R, S, T, Z ...); '?' when it is gone.
char ProcessState(int pid) {
  // The command name in /proc/PID/stat stands in parentheses and may itself hold spaces or a ')',
  // so the search goes back from the end of the line. In "123 (sh) S 1" the last ')' is at index 7
  // and the state letter two further, at 9.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Where each member's local header begins in a StoredZip of `members`.
std::vector<std::uint64_t> StoredPositions(const std::vector<std::pair<std::string, std::string>>& members) {
  // A local header has 30 fixed bytes before the name, and the sum holds only while nothing but
  // name and data follows them: no extra field, no data descriptor. Members ("x/A.TXT", "x's") and
  // ("y/A.TXT", "y's") take 30 + 7 + 3 = 40 bytes each, so they begin at 0 and 40 and a third
  // would begin at 80.
  std::vector<std::uint64_t> positions;
  std::uint64_t at = 0;
  for (const auto& [name, data] : members) {
    positions.push_back(at);
    at += 30 + name.size() + data.size();
  }
  return positions;
}

// A process that has ended, whether or not its parent has reaped it.
bool ProcessEnded(int pid) {
  // A zombie keeps its /proc entry until it is reaped, so a missing file and the state Z both
  // count as ended. The tests need this for the unzip that pkunzip starts: it is not their child,
  // so they cannot wait for it themselves.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Waits (up to 20 s, polling) until `ready` holds.
bool WaitFor(const std::function<bool()>& ready) {
  // 2000 rounds of 10 ms make the 20 s; the time `ready` itself takes comes on top. A condition
  // that holds at once costs no sleep.
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    usleep(10000);
  }
  return false;
}

class PkunzipTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a missing program is reported once
  // and not as a row of failed extractions. `out` must exist because Pkunzip names it as the
  // destination in each run.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kPkunzip)) << kPkunzip << " is not built";
    t_.Dir("out");
  }
  int Pkunzip(const std::string& mode, const std::string& archive, const std::string& member,
              const std::vector<std::string>& env = {}) {
    // The arguments go over as a vector with no shell between, so wildcards, quotes and control
    // bytes in `member` reach pkunzip exactly as the test wrote them.
    return RunProgram({kPkunzip, mode, t_.Path(archive), member, t_.Path("out")}, env);
  }
  // An unzip of the test's own, first on the PATH that PathWithFake gives:
  // a shell script that lists names as unzip does, but for a member leaves
  // its pid in unzip.pid, writes `output` and hangs.
  void FakeUnzip(const std::string& output) {
    // The pid is written before the output, so whoever has seen output can rely on the pid file.
    // `exec` keeps the shell's pid for the sleep, which makes the recorded pid that of the hanging
    // process. `output` becomes a printf format inside single quotes: it must hold no quote,
    // percent sign or backslash meant literally.
    t_.File("bin/unzip", "#!/bin/sh\ncase \"$1\" in -Z1) exec /usr/bin/unzip \"$@\";; esac\necho $$ > " +
                             t_.Path("unzip.pid") + "\nprintf '" + output + "'\nexec sleep 60\n");
    fs::permissions(t_.Path("bin/unzip"), fs::perms::owner_all);
    // A pid file from an earlier fake would let StartExtracting return before the new one runs and
    // would make FakePid name a process long gone.
    fs::remove(t_.Path("unzip.pid"));
  }
  std::string PathWithFake() const { return "PATH=" + t_.Path("bin") + ":/usr/bin:/bin"; }
  // std::stoi throws on an empty file, so call this only after StartExtracting or after a run in
  // which the fake has written its output.
  int FakePid() const { return std::stoi(t_.Read("unzip.pid")); }
  // pkunzip -e a.zip A.TXT out in the background, the fake unzip first on
  // its PATH; `pid` is pkunzip's, once the fake has left its own.
  void StartExtracting(int& pid) {
    // The result comes back through `pid` because the ASSERT macros need a function returning
    // void. They leave only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well. The caller must also end the process and collect it with WaitChild.
    ChildSpec child;
    child.program = kPkunzip;
    child.argv = {kPkunzip, "-e", t_.Path("a.zip"), "A.TXT", t_.Path("out")};
    child.env = ChildEnvironment({}, {PathWithFake()});
    ASSERT_EQ(SpawnChild(child, pid), 0);
    // The shell creates unzip.pid when it opens the redirection and fills it a moment later;
    // testing for existence alone could catch the file while it is still empty.
    ASSERT_TRUE(WaitFor([&] { return t_.Exists("unzip.pid") && !t_.Read("unzip.pid").empty(); }));
  }
  // googletest builds a new fixture for each test, so files never carry over from one test to
  // another, only between the steps of one test.
  TempTree t_;
};

TEST_F(PkunzipTest, ExtractsTheMemberWithoutItsPathUnderItsDosName) {
  t_.File("stage/docs/ReadMe.txt", "hello\r\n");
  t_.File("stage/top.txt", "top");
  Zip(t_, "stage", "a.zip", {"docs", "top.txt"});
  // README.TXT has to match docs/ReadMe.txt with the directory dropped and case ignored, and the
  // upper-case DOS name is what appears in `out`.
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
  // readme.txt and README.TXT are two files to Linux but one to DOS. So -e must see the lower-case
  // file as already there, and -o must put the new content under the existing spelling and not add
  // a second file.
  t_.File("out/readme.txt", "old");
  EXPECT_NE(Pkunzip("-e", "a.zip", "README.TXT"), 0);
  EXPECT_EQ(t_.Read("out/readme.txt"), "old");
  EXPECT_EQ(Pkunzip("-o", "a.zip", "README.TXT"), 0);
  EXPECT_EQ(t_.Names("out"), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(t_.Read("out/readme.txt"), "new");
}

TEST_F(PkunzipTest, NamesDosCannotHoldAreRefusedOthersMatchOnlyThemselves) {
  // Each member equals its stored name but for case, so a refusal can only come from the name
  // itself. com1 and lpt9.doc are devices, while com10.txt and lptx merely begin like one and must
  // still be extracted.
  const struct {
    const char* stored;
    const char* member;
    bool extracted;
  } cases[] = {
      {"qxr.txt", "QXR.TXT", true},
      {"q?r.txt", "Q?R.TXT", false},  // wildcards
      {"a*.c", "A*.C", false},
      {"[x].txt", "[X].TXT", false},
      {"-dash.txt", "-DASH.TXT", true},  // "-" inside a name is DOS's own
      {"a;b|c&d.txt", "A;B|C&D.TXT", false},
      {"a=b+c,d", "A=B+C,D", false},
      {"a\nb.txt", "A\nB.TXT", false},  // control bytes
      {"nul", "NUL", false},          // devices, with or without an extension
      {"con.txt", "CON.TXT", false},
      {"aux.c", "AUX.C", false},
      {"clock$", "CLOCK$", false},
      {"com1", "COM1", false},
      {"lpt9.doc", "LPT9.DOC", false},
      {"com10.txt", "COM10.TXT", true},
      {"lptx", "LPTX", true},
  };
  // All the names share one archive so that a pattern taken as a wildcard would find a victim:
  // "q?r.txt" also fits qxr.txt, and "a*.c" also fits aux.c. An empty `out` then shows that
  // neither was extracted.
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& c : cases) members.emplace_back(c.stored, std::string("content of ") + c.stored);
  std::ofstream(t_.Path("p.zip"), std::ios::binary) << StoredZip(members);
  for (const auto& c : cases) {
    // A fresh `out` for each case lets the check of its names see the result of this run alone.
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    EXPECT_EQ(Pkunzip("-o", "p.zip", c.member) == 0, c.extracted) << c.member;
    if (c.extracted) {
      EXPECT_EQ(t_.Names("out"), std::vector<std::string>{c.member}) << c.member;
      EXPECT_EQ(t_.Read(std::string("out/") + c.member), std::string("content of ") + c.stored);
    } else {
      EXPECT_TRUE(t_.Names("out").empty()) << c.member;
    }
  }
}

TEST_F(PkunzipTest, TwelveCharactersStandForTheOneLongerNameTheyBegin) {
  t_.File("stage/docs/longfilename.text", "long");
  t_.File("stage/reportnumber1.txt", "one");
  t_.File("stage/reportnumber2.txt", "two");
  t_.File("stage/abcdefghijkl", "exact");
  t_.File("stage/abcdefghijkl.txt", "longer");
  Zip(t_, "stage", "l.zip", {"docs", "reportnumber1.txt", "reportnumber2.txt", "abcdefghijkl", "abcdefghijkl.txt"});
  // LONGFILENAME has exactly 12 characters and begins only longfilename.text, so it is found;
  // LONGFILENAM has 11 and is taken literally. REPORTNUMBER also has 12 but fits both numbered
  // reports, and a tie is refused rather than settled by order.
  const struct {
    const char* member;
    const char* content;  // nullptr: refused, nothing written
  } cases[] = {
      {"LONGFILENAME", "long"},    // written under the 12 characters
      {"longfilename", "long"},    // case ignored
      {"LONGFILENAM", nullptr},    // shorter than 12: names only itself
      {"REPORTNUMBER", nullptr},   // begins two names
      {"ABCDEFGHIJKL", "exact"},   // a name equal to it wins
  };
  for (const auto& c : cases) {
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    EXPECT_EQ(Pkunzip("-e", "l.zip", c.member) == 0, c.content != nullptr) << c.member;
    // The copy gets the upper-case form of the member asked for, also when it was asked for in
    // lower case, and not the longer stored name.
    const std::string upper = dosnames::AsciiUpper(c.member);
    if (c.content != nullptr) {
      EXPECT_EQ(t_.Names("out"), std::vector<std::string>{upper}) << c.member;
      EXPECT_EQ(t_.Read("out/" + upper), c.content) << c.member;
    } else {
      EXPECT_TRUE(t_.Names("out").empty()) << c.member;
    }
  }
}

TEST_F(PkunzipTest, APositionChoosesTheMemberWhateverNamesTheOthersShare) {
  const std::vector<std::pair<std::string, std::string>> members = {
      {"x/A.TXT", "x's"},   {"y/A.TXT", "y's"},   {"a.txt", "lower"}, {"A.TXT", "upper"},
      {"reportnumber1.txt", "one"}, {"reportnumber2.txt", "two"},
  };
  std::ofstream(t_.Path("d.zip"), std::ios::binary) << StoredZip(members);
  // The six headers begin at 0, 40, 80, 120, 160 and 210; the step of 50 is 30 + 17 + 3 for
  // reportnumber1.txt. Position 1 therefore lies inside the first header and must be refused.
  const auto at = StoredPositions(members);
  // The position picks the member and the name only has to agree with it. At 210 REPORTNUMBER is
  // accepted although it begins two names, since the position has already settled which one; A.TXT
  // is refused there although other members have that name.
  const struct {
    std::uint64_t position;
    const char* member;
    const char* content;  // nullptr: refused, nothing written
  } cases[] = {
      {at[1], "A.TXT", "y's"},  {at[0], "A.TXT", "x's"},  {at[2], "a.txt", "lower"}, {at[3], "A.TXT", "upper"},
      {at[2], "A.TXT", "lower"},  // the listed name in any case
      {at[5], "reportnumbe", nullptr}, {at[5], "REPORTNUMBER", "two"}, {at[4], "reportnumber", "one"},
      {at[5], "A.TXT", nullptr},  // not the name of the member there
      {at[0] + 1, "A.TXT", nullptr},  // no header begins there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + c.member);
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    // The position goes between the mode and the archive, as in "-e -@40 d.zip", a place the
    // Pkunzip helper does not offer.
    const int status = RunProgram(
        {kPkunzip, "-e", "-@" + std::to_string(c.position), t_.Path("d.zip"), c.member, t_.Path("out")});
    EXPECT_EQ(status == 0, c.content != nullptr);
    const std::string upper = dosnames::AsciiUpper(c.member);
    if (c.content != nullptr) {
      EXPECT_EQ(t_.Read("out/" + upper), c.content);
    } else {
      EXPECT_TRUE(t_.Names("out").empty());
    }
  }
  // By name alone an exact name wins, and a tie that only case could break
  // is refused, as is a name several members share.
  std::ofstream(t_.Path("c.zip"), std::ios::binary) << StoredZip({{"a.txt", "lower"}, {"A.TXT", "upper"}});
  // Empty content marks a refusal here. "A.txt" equals neither a.txt nor A.TXT exactly and both
  // when case is ignored, so it is a tie; in d.zip three members end in exactly A.TXT. Both
  // successful cases write A.TXT, whichever member was read.
  for (const auto& [archive, member, content] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"c.zip", "a.txt", "lower"}, {"c.zip", "A.TXT", "upper"}, {"c.zip", "A.txt", ""},
           {"d.zip", "A.TXT", ""}}) {
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    EXPECT_EQ(Pkunzip("-e", archive, member) == 0, !content.empty()) << member;
    if (!content.empty()) {
      EXPECT_EQ(t_.Read("out/A.TXT"), content) << member;
    }
  }
}

TEST_F(PkunzipTest, NationalLettersAreUpperCasedAsTheViewerDoes) {
  // Code page 437: 0x82 e acute (capital 0x90), 0x81 u umlaut (0x9A), 0x94
  // o umlaut (0x99); unzip reads the names of archives made on DOS in its
  // own character set, which must not keep them from being found.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"caf\x82.txt", "cafe"}, {"\x81" "ber.txt", "uber"}, {"docs/k\x94ln.txt", "koeln"}};
  // The same bytes are tried under both origins because the origin stored in the archive affects
  // how unzip reads the names. pkunzip must find the member and produce the same upper-case name
  // either way.
  for (const std::uint16_t made_by : {kMadeOnDos, kMadeOnUnix}) {
    SCOPED_TRACE(made_by);
    std::ofstream(t_.Path("n.zip"), std::ios::binary) << StoredZip(members, made_by);
    const auto at = StoredPositions(members);
    // The literals "\x81" "ber.txt" and "\x9A" "BER.TXT" are split because a hex escape takes all
    // hex digits that follow; in one piece the b and e would become part of the escape.
    const struct {
      std::uint64_t position;
      const char* member;
      const char* output;
      const char* content;
    } cases[] = {
        {at[0], "caf\x82.txt", "CAF\x90.TXT", "cafe"},
        {at[1], "\x81" "ber.txt", "\x9A" "BER.TXT", "uber"},
        {at[2], "k\x94ln.txt", "K\x99LN.TXT", "koeln"},
    };
    for (const auto& c : cases) {
      // With a position the header is already chosen; without one the name has to be found by its
      // bytes alone. Both ways must lead to the same file.
      for (const bool by_position : {true, false}) {
        fs::remove_all(t_.Path("out"));
        t_.Dir("out");
        std::vector<std::string> argv = {kPkunzip, "-e"};
        if (by_position) argv.push_back("-@" + std::to_string(c.position));
        argv.insert(argv.end(), {t_.Path("n.zip"), c.member, t_.Path("out")});
        EXPECT_EQ(RunProgram(argv), 0) << c.output;
        EXPECT_EQ(t_.Names("out"), std::vector<std::string>{c.output});
        // A missing file has already been reported by the check of the names, so there is nothing
        // to read in that case.
        if (t_.Exists(std::string("out/") + c.output)) {
          EXPECT_EQ(t_.Read(std::string("out/") + c.output), c.content);
        }
      }
    }
  }
}

TEST_F(PkunzipTest, AQuotedMemberIsOneNameAndItsCopyIsPrivateInAPrivateDirectory) {
  std::ofstream(t_.Path("q.zip"), std::ios::binary) << StoredZip({{"my notes.txt", "notes"}});
  for (const mode_t dir_mode : {0700u, 0755u}) {
    fs::remove_all(t_.Path("out"));
    t_.Dir("out");
    // chmod sets the mode exactly, whatever the umask, so the two rounds really differ in who may
    // enter the directory.
    chmod(t_.Path("out").c_str(), dir_mode);
    // The double quotes are part of the argument, as no shell is there to remove them; pkunzip
    // must strip them and take the space as part of the name.
    EXPECT_EQ(Pkunzip("-e", "q.zip", "\"my notes.txt\""), 0);
    EXPECT_EQ(t_.Read("out/MY NOTES.TXT"), "notes");
    struct stat st {};
    ASSERT_EQ(stat(t_.Path("out/MY NOTES.TXT").c_str(), &st), 0);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the copy in the 0755 directory must have mode 0666 & ~022 = 0644, against 0600 in the
    // private one.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, dir_mode == 0700u ? 0600u : 0666u & ~mask)
        << "a private directory keeps its copy private; elsewhere the umask rules";
  }
}

TEST_F(PkunzipTest, OverwriteNeverReplacesAReadOnlyFileOrTheArchiveItself) {
  // The archive lies in the output directory and holds a member named like itself, so extracting
  // A.ZIP with -o would replace the very file being read.
  std::ofstream(t_.Path("out/a.zip"), std::ios::binary) << StoredZip({{"a.txt", "new"}, {"a.zip", "not a zip"}});
  t_.File("out/A.TXT", "old and read-only");
  // The mode alone would not protect the file: renaming another file over it needs write
  // permission only on the directory, and root may write regardless. The refusal has to be
  // pkunzip's own decision.
  chmod(t_.Path("out/A.TXT").c_str(), 0444);
  EXPECT_NE(Pkunzip("-o", "out/a.zip", "A.TXT"), 0);
  EXPECT_EQ(t_.Read("out/A.TXT"), "old and read-only");
  struct stat st {};
  ASSERT_EQ(stat(t_.Path("out/A.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u) << "its mode stays";
  EXPECT_NE(Pkunzip("-o", "out/a.zip", "A.ZIP"), 0);
  // Had the member replaced the archive, the file would begin with "not " and not with the
  // signature of a local header.
  EXPECT_EQ(t_.Read("out/a.zip").substr(0, 4), "PK\x03\x04") << "the archive stays";
  chmod(t_.Path("out/A.TXT").c_str(), 0644);
  // The same command succeeds once the file is writable, which shows that the mode was the reason
  // for the earlier refusal.
  EXPECT_EQ(Pkunzip("-o", "out/a.zip", "A.TXT"), 0);
  EXPECT_EQ(t_.Read("out/A.TXT"), "new");
}

// A small file system of its own (tmpfs; skipped where it cannot be
// mounted, which needs root).
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path) : path_(path) {
    fs::create_directories(path);
    // The size limit of 1 MiB is what makes the disk small. A failed mount is only recorded, so
    // that the test can skip itself.
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallDisk() {
    // Unmounting after a failed mount would act on a path this object does not own. As a local of
    // the test body the disk goes before the fixture's t_, so the tree is no longer a mount
    // point's parent when t_ is destroyed.
    if (mounted_) umount(path_.c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST_F(PkunzipTest, AMemberLargerThanTheFreeSpaceIsNotBegun) {
  SmallDisk disk(t_.Path("small"));
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  // The archive stays outside the small disk; on it go only the copies. big.bin is 2 MiB against 1
  // MiB of space, and small.txt is 4 bytes.
  std::ofstream(t_.Path("big.zip"), std::ios::binary)
      << StoredZip({{"big.bin", std::string(2 << 20, 'x')}, {"small.txt", "fits"}});
  const auto run = [&](const char* member) {
    return RunProgram({kPkunzip, "-e", t_.Path("big.zip"), member, t_.Path("small")});
  };
  EXPECT_EQ(run("BIG.BIN"), 17) << "the disk-full status";
  EXPECT_TRUE(t_.Names("small").empty());
  // This second run also shows that the refused one left no space taken.
  EXPECT_EQ(run("SMALL.TXT"), 0);
  EXPECT_EQ(t_.Names("small"), std::vector<std::string>{"SMALL.TXT"});
}

TEST_F(PkunzipTest, AStopStopsUnzipToAndAContinueGoesOnWithBoth) {
  std::ofstream(t_.Path("a.zip"), std::ios::binary) << StoredZip({{"a.txt", "the whole member"}});
  FakeUnzip("partial");
  int pid = -1;
  ASSERT_NO_FATAL_FAILURE(StartExtracting(pid));
  const int unzip_pid = FakePid();
  // The wait gives a known starting state: the T checked for below must then come from the signal
  // and not from a moment in the script's start.
  ASSERT_TRUE(WaitFor([&] { return ProcessState(unzip_pid) == 'S'; })) << "the fake unzip sleeps";
  // The signal goes to pkunzip's pid alone, not to a process group, so unzip can stop only if
  // pkunzip passes the stop on. The same holds for the SIGCONT below.
  kill(pid, SIGTSTP);
  EXPECT_TRUE(WaitFor([&] { return ProcessState(pid) == 'T'; })) << ProcessState(pid);
  EXPECT_TRUE(WaitFor([&] { return ProcessState(unzip_pid) == 'T'; })) << ProcessState(unzip_pid);
  kill(pid, SIGCONT);
  EXPECT_TRUE(WaitFor([&] { return ProcessState(pid) == 'S'; })) << ProcessState(pid);
  EXPECT_TRUE(WaitFor([&] { return ProcessState(unzip_pid) == 'S'; })) << ProcessState(unzip_pid);
  // Ending the run here matters beyond the check: the fake would otherwise sleep on for up to a
  // minute.
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitChild(pid), 15);
  EXPECT_TRUE(t_.Names("out").empty());
  EXPECT_TRUE(WaitFor([&] { return ProcessEnded(unzip_pid); }));
}

TEST_F(PkunzipTest, ABackslashSeparatesOnlyInArchivesMadeOnDos) {
  const std::vector<std::pair<std::string, std::string>> members = {{"dos\\path\\b.txt", "b"}};
  std::ofstream(t_.Path("unix.zip"), std::ios::binary) << StoredZip(members, kMadeOnUnix);
  std::ofstream(t_.Path("dos.zip"), std::ios::binary) << StoredZip(members, kMadeOnDos);
  // Without a split at the backslashes the stored name is dos\path\b.txt, 3 + 1 + 4 + 1 + 5 = 14
  // characters, and B.TXT does not match it.
  EXPECT_NE(Pkunzip("-e", "unix.zip", "B.TXT"), 0) << "one name of 14 characters on a Unix";
  EXPECT_TRUE(t_.Names("out").empty());
  EXPECT_EQ(Pkunzip("-e", "dos.zip", "B.TXT"), 0);
  EXPECT_EQ(t_.Read("out/B.TXT"), "b");
}

// The uncompressed size a one-member archive states, in its local header
// and its central directory entry.
void SetStatedSize(std::string& zip, std::uint32_t size) {
  // The search runs from the end because the same four bytes might occur by chance in the member's
  // data, which lies before the directory. The length is passed explicitly as 4.
  const std::size_t central = zip.rfind("PK\x01\x02", std::string::npos, 4);
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size is at offset 22 of the local header, which must begin at byte 0 here,
  // and at offset 24 of the directory entry. It is stored low byte first: 5 << 20 is 0x00500000
  // and becomes 00 00 50 00.
  for (const std::size_t at : {std::size_t{22}, central + 24}) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
}

TEST_F(PkunzipTest, AMemberWhoseDataIsNotItsStatedSizeIsRefused) {
  t_.File("stage/zeros.bin", std::string(4 << 20, '\0'));
  Zip(t_, "stage", "z.zip", {"zeros.bin"});
  const std::string made = t_.Read("z.zip");
  // The real size is 4 MiB, 4194304 bytes. Besides two gross lies the list holds one byte less and
  // one byte more, the values a comparison that is off by one would let through. The CRC stays
  // right for the data, so only the size can give the lie away.
  for (const std::uint32_t stated : {10u, (4u << 20) - 1, (4u << 20) + 1, 5u << 20}) {
    std::string lying = made;
    SetStatedSize(lying, stated);
    std::ofstream(t_.Path("lie.zip"), std::ios::binary) << lying;
    EXPECT_NE(Pkunzip("-e", "lie.zip", "ZEROS.BIN"), 0) << stated;
    EXPECT_TRUE(t_.Names("out").empty()) << stated;
  }
  // The unaltered archive must still work, or the refusals above would prove nothing.
  EXPECT_EQ(Pkunzip("-e", "z.zip", "ZEROS.BIN"), 0);
  EXPECT_EQ(fs::file_size(t_.Path("out/ZEROS.BIN")), 4u << 20);

  // The run stops at the first byte too many: an unzip that would go on
  // writing is killed then, not waited for.
  std::ofstream(t_.Path("ten.zip"), std::ios::binary) << StoredZip({{"ten.txt", "0123456789"}});
  // The member states 10 bytes and the fake writes 16 before it sleeps for 60 s, so pkunzip has to
  // act on the count and not on the end of the output.
  FakeUnzip("0123456789ABCDEF");
  EXPECT_NE(Pkunzip("-o", "ten.zip", "TEN.TXT", {PathWithFake()}), 0);
  // ZEROS.BIN is the copy from the successful run above; neither TEN.TXT nor a temporary file may
  // have joined it.
  EXPECT_EQ(t_.Names("out"), std::vector<std::string>{"ZEROS.BIN"});
  // There is no WaitFor here on purpose: by the time pkunzip returns, its child must already have
  // ended.
  EXPECT_TRUE(ProcessEnded(FakePid()));
}

TEST_F(PkunzipTest, BytesBeforeTheArchiveAreAcceptedACrcErrorIsNot) {
  std::string archive = StoredZip({{"a.txt", "member text"}});
  const std::string stub = "MZ self-extractor stub\r\n";
  // The stub goes in front after the archive was built, so the offsets inside still count from the
  // archive's own start. The member's header, stated at 0, really lies at 24, the length of the
  // stub, and pkunzip must allow for that shift.
  std::ofstream(t_.Path("sfx.zip"), std::ios::binary) << stub + archive;
  EXPECT_EQ(Pkunzip("-e", "sfx.zip", "A.TXT"), 0);
  EXPECT_EQ(t_.Read("out/A.TXT"), "member text");

  // One changed byte leaves the size as it was, so only the CRC can reveal it. It is tried with
  // the stub and without, so that a refusal cannot be due to the stub.
  archive[archive.find("member text")] = 'M';  // the data no longer matches its CRC
  std::ofstream(t_.Path("bad.zip"), std::ios::binary) << stub + archive;
  EXPECT_NE(Pkunzip("-o", "bad.zip", "A.TXT"), 0);
  std::ofstream(t_.Path("bad.zip"), std::ios::binary) << archive;
  EXPECT_NE(Pkunzip("-o", "bad.zip", "A.TXT"), 0);
  EXPECT_EQ(t_.Read("out/A.TXT"), "member text") << "the file a failed run would replace stays";
}

TEST_F(PkunzipTest, ASignalDuringTheRunEndsTheChildAndLeavesNothing) {
  std::ofstream(t_.Path("a.zip"), std::ios::binary) << StoredZip({{"a.txt", "the whole member"}});
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    FakeUnzip("partial");  // a part of the member, then it hangs
    int pid = -1;
    ASSERT_NO_FATAL_FAILURE(StartExtracting(pid));
    // The signal must arrive when there is something to clean up; sent before the temporary file
    // exists, it would leave `out` empty whatever pkunzip did.
    ASSERT_TRUE(WaitFor([&] { return !t_.Names("out").empty(); })) << "the temporary file";
    const int unzip_pid = FakePid();
    kill(pid, sig);
    // The status is 15 for all three signals, though SIGINT and SIGHUP have other numbers, so it
    // is pkunzip's own status for an interrupted run.
    EXPECT_EQ(WaitChild(pid), 15);
    EXPECT_TRUE(t_.Names("out").empty());
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(unzip_pid); })) << "the child goes with it";
  }
}

TEST_F(PkunzipTest, TemporariesOfRunsThatNoLongerExistAreRemoved) {
  ChildSpec done;
  done.program = "/bin/true";
  done.argv = {"true"};
  done.env = ChildEnvironment({});
  int dead = -1;
  ASSERT_EQ(SpawnChild(done, dead), 0);
  // Waiting reaps the child and so frees its pid. As a zombie it would still count as an existing
  // process, and its file would not look stale.
  WaitChild(dead);
  const std::string stale = ".pkunzip-" + std::to_string(dead) + "-0";
  // The test's own pid stands in for another run still going: it certainly exists while pkunzip
  // looks.
  const std::string live = ".pkunzip-" + std::to_string(getpid()) + "-0";
  t_.File("out/" + stale, "left by a killed run");
  t_.File("out/" + live, "a run in progress");
  t_.File("out/.pkunzip-notes", "not a temporary");
  std::ofstream(t_.Path("a.zip"), std::ios::binary) << StoredZip({{"a.txt", "a"}});
  EXPECT_EQ(Pkunzip("-e", "a.zip", "A.TXT"), 0);
  // The list is in byte order: '.' comes before 'A', and the digits of a pid before the 'n' of
  // notes.
  EXPECT_EQ(t_.Names("out"), (std::vector<std::string>{live, ".pkunzip-notes", "A.TXT"}));
}

TEST_F(PkunzipTest, BrokenArchivesWriteNothing) {
  const std::string good = StoredZip({{"a.txt", "member text"}});
  // The good archive has 30 + 5 bytes before its 11 data bytes, so a cut at 40 leaves 5 of them.
  // Cutting 30 bytes from the end takes more than the 22 fixed bytes of the end record, so the
  // directory suffers too.
  const std::pair<const char*, std::string> cases[] = {
      {"two members of one name", StoredZip({{"a.txt", "one"}, {"a.txt", "two"}})},
      {"cut in the member data", good.substr(0, 40)},
      {"cut in the central directory", good.substr(0, good.size() - 30)},
      {"not an archive", "just text in a file named .ZIP\r\n"},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : cases) {
    std::ofstream(t_.Path("x.zip"), std::ios::binary) << bytes;
    EXPECT_NE(Pkunzip("-o", "x.zip", "A.TXT"), 0) << what;
    EXPECT_TRUE(t_.Names("out").empty()) << what;
  }
}

TEST_F(PkunzipTest, RefusesSymlinkDirectoryAndEncryptedMembers) {
  t_.Link("link.txt", "/etc/passwd");
  t_.File("dir/inner.txt");
  t_.File("secret.txt", "secret");
  Zip(t_, "", "s.zip", {"link.txt", "dir"});
  // An assertion, because without the encrypted archive pkunzip would fail for a missing file and
  // the refusal of SECRET.TXT would pass for the wrong reason.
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
  }, kMadeOnDos);
  // Options unzip would take from its environment and that would change
  // what it extracts, or where.
  const std::vector<std::string> env = {"UNZIP=-x *", "UNZIPOPT=-x *", "ZIPINFO=-x *", "ZIPINFOOPT=-x *"};
  for (const char* member : {"EVIL.TXT", "ABS.TXT", "B.TXT", "CRLF.TXT"}) {
    EXPECT_EQ(Pkunzip("-e", "h.zip", member, env), 0) << member;
  }
  // Comparing the whole tree, not just `out`, also catches a directory made from a stored path.
  // The archive is marked as made on DOS so that B.TXT is found behind its backslashes.
  EXPECT_EQ(t_.AllPaths(), (std::vector<std::string>{"h.zip", "out", "out/ABS.TXT", "out/B.TXT", "out/CRLF.TXT",
                                                     "out/EVIL.TXT"}));
  // The line ends must come through byte for byte, with no conversion of text files between
  // systems.
  EXPECT_EQ(t_.Read("out/CRLF.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(t_.Read("out/EVIL.TXT"), "evil");
}

// t_ serves as drive C and as the current directory, while outside_ is a separate tree that no DOS
// path should reach. The link `fileout` joins the two, so a test can ask for a path that looks as
// if it were on the drive but leads off it.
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
    // The whole line is one argument after /C, so splitting it into words, redirecting and
    // translating paths are all left to fvx-command.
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
  // The upper-case paths have to lead to arc/docs.zip and work/!$!, whose case differs, while
  // README.TXT must arrive as a member name. A shell would expand the $! in the directory name;
  // here it has to survive.
  EXPECT_EQ(RunCommand("PKUNZIP -e C:\\ARC\\DOCS.ZIP README.TXT C:\\WORK\\!$! > NUL"), 0);
  EXPECT_EQ(t_.Read("work/!$!/README.TXT"), "member text");
}

TEST_F(FvxCommandTest, HostileMemberNamesRunNothingAndWriteNothingElse) {
  std::ofstream(t_.Path("h.zip"), std::ios::binary) << StoredZip({
      {"A>B", "arrow"}, {"X;touch Y", "semicolon"}, {"$(touch Z)", "subst"}, {">", "bare arrow"}, {"|", "pipe"},
      {"ok.txt", "fine"},
  });
  t_.Dir("t");
  // The snapshot is taken after the archive and T exist, so any later difference is the work of
  // the lines run below. A `touch` that did run would leave its file in the current directory,
  // which is part of this tree.
  const auto before = t_.AllPaths();
  const struct {
    const char* member;
    bool extracted;
  } cases[] = {
      {"A>B", false},        // one word, but not a name DOS can hold
      {"|", false},
      {"X;touch Y", false},  // two words: pkunzip refuses the count
      {"$(touch Z)", false},
      {">", false},  // a redirection word: the line redirects its output twice and is refused
      {"OK.TXT", true},
  };
  for (const auto& c : cases) {
    const int status = Command(std::string("PKUNZIP -e C:\\H.ZIP ") + c.member + " C:\\T > NUL");
    EXPECT_EQ(status == 0, c.extracted) << c.member;
  }
  // The only change allowed over all six lines is the one good member; sorting puts it where
  // AllPaths lists it.
  auto expected = before;
  expected.push_back("t/OK.TXT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t_.AllPaths(), expected);
}

TEST_F(FvxCommandTest, RedirectionsDosPathsAndNoShell) {
  // The rows run in order on one tree: the second appends to the OUT.TXT of the first, hence
  // "input" twice. Empty content and nullptr differ: ESC.TXT is created before CAT fails to find
  // its input, whereas a line refused beforehand, such as the one for LEAK.TXT, must not create
  // its output at all.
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
      // A quoted word is one argument as it stands: no redirection, no path.
      {"ECHO \"a  b\" \">\" \"C:\\IN.TXT\" > C:\\Q.TXT", 0, "Q.TXT", "a  b > C:\\IN.TXT\n"},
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
  // B.TXT is the second output of the refused line with two; its row checks only A.TXT.
  EXPECT_FALSE(t_.Exists("B.TXT"));
  // Nothing may have been created through the link either.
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
  // Each line must be refused with exactly 1, which a timeout's 124 would not satisfy. FIFO and
  // SUB exist in lower case, so they also show that the kind of file is checked after the name has
  // been matched without regard to case.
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
  // A name taken literally would show up here, as a file called PRN or *.*, for Linux itself would
  // allow both.
  EXPECT_EQ(t_.AllPaths(), before) << "nothing was created";
}

}  // namespace
}  // namespace fvx::test
