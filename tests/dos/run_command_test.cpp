// RunCommand with a COMSPEC that records what it was given.
#include "tests/dos/dos_fixture.h"
#include "tests/support/scripted_session.h"

namespace fvx::test {
namespace {

// Runs RunCommand for real against a shell script that writes what it was given to the file
// record, then compares that file with the expected text. The fixture builds the script and two
// drive trees and opens the session; each test then points COMSPEC or PATH at the script, or
// COMSPEC at something that cannot run. The script ends with status 3, so a result of 0 shows that
// the child's own status is not what RunCommand returns.
class RunCommandTest : public ::testing::Test {
 protected:
  RunCommandTest() {
    // Records its argument vector, working directory, standard input and
    // FVX_DRIVES; says something on standard error; fails.
    c_.File("bin/recorder",
            "#!/bin/sh\n"
            "out='" + c_.Path("record") + "'\n"
            "printf '%s\\n' \"$0\" \"$#\" > \"$out\"\n"
            "for a; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
            "pwd >> \"$out\"\n"
            "cat >> \"$out\"\n"
            "printf 'drives=%s\\n' \"$FVX_DRIVES\" >> \"$out\"\n"
            "echo complaint >&2\n"
            "exit 3\n");
    fs::permissions(c_.Path("bin/recorder"), fs::perms::owner_all);
    c_.Dir("sub");
  }
  // The trees come before the members whose initialisers use their paths, and they are destroyed
  // after them.
  TempTree c_, d_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C') + ";" + d_.Drive('D')};
};

TEST_F(RunCommandTest, TheInterpreterGetsSlashCAndTheWholeLine) {
  ScopedEnv comspec("COMSPEC", c_.Path("bin/recorder"));
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), 0);
  std::vector<std::string> events;
  SetChildProgramHooks([&] { events.push_back("before"); },
                       [&] { events.push_back(c_.Exists("record") ? "after the child" : "after, no child"); });

  // A shell that parsed this line would run one of the touch commands or tee and leave a file
  // named V, W, Y or Z in the listing below.
  const std::string line = "PKUNZIP -e C:\\A.ZIP X;touch Y $(touch Z) `touch W` \"q\" > NUL | tee V";
  EXPECT_EQ(RunCommand(line), 0);  // the interpreter ran; its own status does not count

  // The count of 2 shows the line arriving as one unsplit argument after /C. Nothing stands
  // between the directory and the drives, so the child's standard input was empty.
  EXPECT_EQ(c_.Read("record"), c_.Path("bin/recorder") + "\n2\n[/C]\n[" + line + "]\n" + c_.Path("sub") +
                                   "\ndrives=C=" + c_.Path() + ";D=" + d_.Path() + "\n");
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after the child"}));
  EXPECT_EQ(c_.AllPaths(), (std::vector<std::string>{"bin", "bin/recorder", "record", "sub"}))
      << "no shell may have seen the line";
}

TEST_F(RunCommandTest, WithoutHooksTheToolkitConsoleIsHandedOverAndBack) {
  ScopedEnv comspec("COMSPEC", c_.Path("bin/recorder"));
  ScriptedSession screen;
  EXPECT_EQ(RunCommand("DIR"), 0);
  EXPECT_EQ(screen.Console().SuspendCount(), 1);
  EXPECT_EQ(screen.Console().ResumeCount(), 1);
  EXPECT_FALSE(screen.Console().Suspended());
}

TEST_F(RunCommandTest, AnInterpreterThatCannotStartGivesItsDosError) {
  c_.File("plain.txt", "not a program");
  int before = 0, after = 0;
  SetChildProgramHooks([&] { ++before; }, [&] { ++after; });
  // A path that does not exist and one that exists but cannot be executed give different errors.
  const struct {
    std::string comspec;
    DosError error;
  } cases[] = {
      {c_.Path("missing"), doserr::kFileNotFound},
      {c_.Path("plain.txt"), doserr::kAccessDenied},
      {c_.Path("sub"), doserr::kAccessDenied},
  };
  for (const auto& c : cases) {
    ScopedEnv comspec("COMSPEC", c.comspec);
    EXPECT_EQ(RunCommand("X"), c.error) << c.comspec;
  }
  EXPECT_EQ(before, after) << "the terminal is taken back after every start";
}

TEST_F(RunCommandTest, WithoutTheInterpreterTheFirstWordIsTheProgram) {
  ScopedEnv path("PATH", c_.Path("bin") + ":/usr/bin:/bin");
  // RECORDER finds the lower-case file on the PATH, and the two blanks separate arguments without
  // making an empty one.
  EXPECT_EQ(RunCommand("RECORDER a  b", false), 0);
  EXPECT_EQ(c_.Read("record"), c_.Path("bin/recorder") + "\n2\n[a]\n[b]\n" + c_.Path() + "\ndrives=C=" +
                                   c_.Path() + ";D=" + d_.Path() + "\n");
  EXPECT_EQ(RunCommand("NOSUCHPROGRAM x", false), doserr::kFileNotFound);
}

}  // namespace
}  // namespace fvx::test
