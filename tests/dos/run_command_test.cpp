// RunCommand with a COMSPEC that records what it was given, and what the
// signals of a terminal do to the viewer and its child while it runs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

// The state letter of a process (R, S, T ...); '?' once it is gone.
char StateOf(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

bool Eventually(const std::function<bool()>& ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    usleep(10000);
  }
  return false;
}

bool Gone(int pid) { return StateOf(pid) == '?' || StateOf(pid) == 'Z'; }

// A viewer in a process of its own (its own group, as a job of a shell
// has) running RunCommand on an interpreter whose own child sleeps; its
// exit status is 42 when RunCommand came back with 0.
class ChildSignalsTest : public RunCommandTest {
 protected:
  void SetUp() override {
    c_.File("bin/sleeper", "#!/bin/sh\necho $$ > '" + c_.Path("sh.pid") + "'\nsleep 30 &\necho $! > '" +
                               c_.Path("sleep.pid") + "'\nwait\n");
    fs::permissions(c_.Path("bin/sleeper"), fs::perms::owner_all);
  }
  void StartViewer() {
    viewer_ = fork();
    ASSERT_GE(viewer_, 0);
    if (viewer_ == 0) {
      setpgid(0, 0);
      setenv("COMSPEC", c_.Path("bin/sleeper").c_str(), 1);
      SetChildProgramHooks([] {}, [] {});
      _exit(RunCommand("PKUNZIP -e C:\\A.ZIP A.TXT C:\\ > NUL") == 0 ? 42 : 1);
    }
    ASSERT_TRUE(Eventually([&] { return c_.Exists("sleep.pid") && !c_.Read("sleep.pid").empty(); }));
    shell_ = std::stoi(c_.Read("sh.pid"));
    sleep_ = std::stoi(c_.Read("sleep.pid"));
    ASSERT_TRUE(Eventually([&] { return StateOf(sleep_) == 'S'; }));
  }
  // The viewer's exit status; -1, with the viewer's group killed, when it
  // has not ended within half a minute (a stopped viewer would hang the run).
  int ViewerStatus() {
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
      if (waitpid(viewer_, &status, WNOHANG) == viewer_) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    kill(-viewer_, SIGKILL);
    waitpid(viewer_, &status, 0);
    return -1;
  }
  int viewer_ = -1, shell_ = -1, sleep_ = -1;
};

TEST_F(ChildSignalsTest, CtrlZStopsTheChildsGroupWithTheViewerAndFgContinuesBoth) {
  ASSERT_NO_FATAL_FAILURE(StartViewer());
  kill(viewer_, SIGTSTP);  // what Ctrl-Z sends the viewer's group
  EXPECT_TRUE(Eventually([&] { return StateOf(viewer_) == 'T'; })) << StateOf(viewer_);
  EXPECT_TRUE(Eventually([&] { return StateOf(shell_) == 'T' && StateOf(sleep_) == 'T'; }))
      << StateOf(shell_) << StateOf(sleep_);
  kill(viewer_, SIGCONT);  // what fg sends it
  EXPECT_TRUE(Eventually([&] { return StateOf(viewer_) == 'S'; })) << StateOf(viewer_);
  EXPECT_TRUE(Eventually([&] { return StateOf(shell_) == 'S' && StateOf(sleep_) == 'S'; }))
      << StateOf(shell_) << StateOf(sleep_);

  // A child that stops by itself stops the viewer too, and comes back
  // with it: nothing waits for a child that cannot run.
  kill(shell_, SIGSTOP);
  EXPECT_TRUE(Eventually([&] { return StateOf(viewer_) == 'T'; })) << StateOf(viewer_);
  kill(viewer_, SIGCONT);
  EXPECT_TRUE(Eventually([&] { return StateOf(shell_) == 'S' && StateOf(viewer_) == 'S'; }));

  kill(sleep_, SIGKILL);  // the child's work ends: RunCommand comes back
  EXPECT_EQ(ViewerStatus(), 42);
}

TEST_F(ChildSignalsTest, EndingSignalsEndTheChildsGroupAtOnce) {
  const struct {
    int sig;
    int viewer_status;  // TERM and HUP end the viewer too; INT and QUIT only the child
  } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 42}, {SIGQUIT, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sig);
    fs::remove(c_.Path("sleep.pid"));
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    kill(viewer_, c.sig);
    EXPECT_EQ(ViewerStatus(), c.viewer_status);
    EXPECT_TRUE(Eventually([&] { return Gone(shell_) && Gone(sleep_); })) << "not waited for";
    // Also from a stop.
    fs::remove(c_.Path("sleep.pid"));
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    kill(viewer_, SIGTSTP);
    // The viewer stops its child's group, then itself: a continue sent
    // before the viewer has stopped would find nothing to continue.
    ASSERT_TRUE(Eventually([&] { return StateOf(sleep_) == 'T' && StateOf(viewer_) == 'T'; }));
    kill(viewer_, c.sig);
    kill(viewer_, SIGCONT);
    EXPECT_EQ(ViewerStatus(), c.viewer_status);
    EXPECT_TRUE(Eventually([&] { return Gone(shell_) && Gone(sleep_); }));
  }
}

TEST(SplitCommandLine, DoubleQuotesHoldBlanksInOneWord) {
  const struct {
    const char* line;
    std::vector<std::string> words;
    std::vector<bool> quoted;
  } cases[] = {
      {"PKUNZIP -e A.ZIP B.TXT", {"PKUNZIP", "-e", "A.ZIP", "B.TXT"}, {false, false, false, false}},
      {"X \"my notes.txt\" C:\\", {"X", "my notes.txt", "C:\\"}, {false, true, false}},
      {"a\"b c\"d  \"\"", {"ab cd", ""}, {true, true}},
      {"\">\" \"open end", {">", "open end"}, {true, true}},
  };
  for (const auto& c : cases) {
    const auto words = SplitCommandLine(c.line);
    ASSERT_EQ(words.size(), c.words.size()) << c.line;
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].text, c.words[i]) << c.line;
      EXPECT_EQ(words[i].quoted, c.quoted[i]) << c.line;
    }
  }
}

}  // namespace
}  // namespace fvx::test
