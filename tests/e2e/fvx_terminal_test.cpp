// The real fvx in the terminals people have (tmux): the screen as large as
// the terminal from 80 x 24, resizes, a terminal too small, standard input
// viewed as STDIN, the command line and settings answered before the
// terminal is taken, the mouse wheel, auto-scroll's top line, long paths,
// the first key at a prompt, and the signals and hang-ups that must give
// the terminal back as it was (`stty -g` before and after). Every run ends
// with exit status 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class FvxTerminalTest : public FvxTmuxTest {
 protected:
  FvxTerminalTest() : FvxTmuxTest("fvx-term") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream out(dir_ / "LINES.TXT", std::ios::binary);
    for (int i = 1; i <= 100; ++i) out << "line " << i << "\r\n";
  }

  // fvx ARGUMENTS in a terminal of cols x rows, in the fixture's directory
  // as drive C. The terminal's settings are saved before and after it.
  void Launch(const std::string& arguments, int cols = 80, int rows = 25,
              const std::vector<std::pair<std::string, std::string>>& env = {}) {
    TmuxSession::Options options;
    options.cols = cols;
    options.rows = rows;
    options.cwd = dir_.string();
    // Exported, so that they reach every command of the line.
    std::string exports =
        "export LC_ALL=C.UTF-8 FVX_DRIVES=" + Q("C=" + dir_.string()) + " TMPDIR=" + Q(tmp_);
    for (const auto& [name, value] : env) exports += " " + name + "=" + TmuxSession::Quote(value);
    fs::create_directories(tmp_);
    Start(exports + "; stty -g > " + Q(before_) + "; " + arguments + "; s=$?; stty -g > " +
              Q(after_) + "; (exit $s)",
          options);
  }
  void LaunchFvx(const std::string& arguments, int cols = 80, int rows = 25,
                 const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Launch(Fvx() + " " + arguments, cols, rows, env);
  }
  static std::string Q(const fs::path& path) { return TmuxSession::Quote(path.string()); }

  // Wait until row `row` begins with `text`.
  void ExpectRow(int row, const std::string& text) {
    for (int i = 0; i < 200 && !Row(row).starts_with(text); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(Row(row).starts_with(text)) << "row " << row << " is not \"" << text << "\"\n"
                                            << T().Text();
  }
  // The program ended with status 0 and left the terminal's settings as it
  // found them.
  void ExpectEnd() {
    ASSERT_TRUE(T().WaitForExit()) << T().Text();
    EXPECT_EQ(T().ExitStatus(), 0) << T().Text();
    EXPECT_EQ(FileBytes(after_), FileBytes(before_)) << "stty -g before and after differ";
    EXPECT_EQ(T().Format("#{alternate_on}"), "0") << "the alternate screen is left";
  }
  // Send a signal to fvx (the pane's shell's child).
  void Signal(const std::string& name) {
    const std::string pane = T().Format("#{pane_pid}");
    const std::string kill = "kill -" + name + " $(pgrep -P " + pane + " -x fvx)";
    ASSERT_EQ(std::system(kill.c_str()), 0) << kill;
  }
  // The number after "Line:" on the top row.
  int TopLineNumber() { return std::atoi(Row(1).substr(7).c_str()); }

  const fs::path tmp_ = dir_ / "tmp";
  const fs::path before_ = dir_ / "stty.before";
  const fs::path after_ = dir_ / "stty.after";
};

TEST_F(FvxTerminalTest, At80x24TheBottomRowHoldsTheNamePromptsAndMessages) {
  LaunchFvx("--no-banner LINES.TXT", 80, 24);
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " C:\\LINES.TXT"));
  EXPECT_TRUE(Row(23).starts_with("line 21 ")) << T().Text();
  T().SendKeys({"M-j"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " Line number:"));
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " C:\\LINES.TXT"));
  T().SendKeys({"F"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " Search for:"));
  T().SendText("absent");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " Options:"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Press any key to continue..."));
  EXPECT_TRUE(Row(24).ends_with("Press any key to continue...")) << T().Text();
  // Keys typed while the message beeps are dropped: one after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(24, " C:\\LINES.TXT"));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, At132x50TheLayoutUses50Rows) {
  LaunchFvx("--no-banner LINES.TXT", 132, 50);
  ASSERT_NO_FATAL_FAILURE(ExpectRow(50, " C:\\LINES.TXT"));
  EXPECT_TRUE(Row(49).starts_with("line 47 ")) << T().Text();
  // The frame spans the 132 columns.
  EXPECT_TRUE(Row(2).ends_with("→┐")) << T().Text();
  const std::string frame = Row(2);
  EXPECT_EQ(std::count_if(frame.begin(), frame.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
            132)
      << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, AResizeRepaintsWithoutAKey) {
  LaunchFvx("--no-banner LINES.TXT", 80, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectRow(30, " C:\\LINES.TXT"));
  T().Resize(100, 40);
  // Laid out again at the new size, with no key.
  ASSERT_NO_FATAL_FAILURE(ExpectRow(40, " C:\\LINES.TXT"));
  EXPECT_TRUE(Row(39).starts_with("line 37 ")) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("line 1 ")) << T().Text();
  T().Resize(80, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectRow(30, " C:\\LINES.TXT"));
  EXPECT_TRUE(Row(1).starts_with(" Line: 1 ")) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, ATerminalTooSmallShowsItsSizeUntilItGrows) {
  LaunchFvx("--no-banner LINES.TXT", 60, 20);
  ASSERT_NO_FATAL_FAILURE(Expect("FVX needs a terminal of at least 80 x 24; this one is"));
  EXPECT_NE(T().Text().find("60 x 20"), std::string::npos) << T().Text();
  T().SendKeys({"PgDn"});  // dropped unseen
  T().Resize(80, 25);
  ASSERT_NO_FATAL_FAILURE(ExpectRow(25, " C:\\LINES.TXT"));
  EXPECT_TRUE(Row(3).starts_with("line 1 ")) << T().Text();
  // Smaller again: the notice comes back, and F10 ends the program there.
  T().Resize(70, 25);
  ASSERT_NO_FATAL_FAILURE(Expect("this one is 70 x 25"));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, StandardInputIsViewedAsStdin) {
  Launch("printf 'a\\r\\nb\\r\\n' | " + Fvx() + " --no-banner");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "a "));
  EXPECT_TRUE(Row(4).starts_with("b ")) << T().Text();
  EXPECT_TRUE(Row(25).starts_with(" STDIN ")) << T().Text();
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 1      Size: 6 ")) << T().Text();
  EXPECT_FALSE(fs::is_empty(tmp_)) << "the copy is kept while it is viewed";
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_TRUE(fs::is_empty(tmp_)) << "the copy and its directory are removed";
}

TEST_F(FvxTerminalTest, AnEndlessInputIsViewedWhileItIsRead) {
  // A sleep in the background holds the pipe open (for at most ten
  // seconds) after the first line; the pipeline ends with fvx.
  Launch("{ printf 'first\\r\\n'; sleep 10 & } | " + Fvx() + " --no-banner -");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "first "));
  EXPECT_NE(Row(1).find("Reading"), std::string::npos) << "in place of the date\n" << T().Text();
  // Esc does what it does in any view: nothing, without marked files.
  T().SendKeys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Row(3).starts_with("first ")) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_TRUE(T().WaitForExit()) << T().Text();
  EXPECT_EQ(T().ExitStatus(), 0);
  EXPECT_TRUE(fs::is_empty(tmp_)) << "F10 ends the copy too, and it is removed";
}

TEST_F(FvxTerminalTest, TheWheelScrollsThreeLinesANotch) {
  LaunchFvx("--no-banner LINES.TXT");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
  // xterm mouse reports: ESC [ M, button + 32, column + 32, row + 32; the
  // wheel is buttons 64 (up) and 65 (down).
  T().SendBytes("\x1b[M\x61\x2a\x2a");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 4 "));
  T().SendBytes("\x1b[M\x61\x2a\x2a");
  T().SendBytes("\x1b[M\x60\x2a\x2a");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(1, " Line: 4 "));
  EXPECT_TRUE(Row(3).starts_with("line 4 ")) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, AutoScrollsTopLineCountsWithTheText) {
  LaunchFvx("--no-banner LINES.TXT");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(1, " Line: 1 "));
  T().SendKeys({"C-F9"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(1, " Line: 3 "));
  const int first = TopLineNumber();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GT(TopLineNumber(), first) << T().Text();
  // Apart, or the terminal's Esc and F10 make Alt-F10.
  T().SendKeys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, AFileAtAHostPathOf200CharactersOpens) {
  fs::path path = dir_;
  while (path.string().size() + std::string("/LONG.TXT").size() < 200) path /= "deep";
  fs::create_directories(path);
  path /= "LONG.TXT";
  ASSERT_GE(path.string().size(), 200u);
  std::ofstream(path, std::ios::binary) << "far down\r\n";
  LaunchFvx("--no-banner " + Q(path));
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "far down "));
  EXPECT_TRUE(Row(25).starts_with(" C:\\DEEP\\DEEP\\")) << T().Text();
  // The name is longer than the line: the line shows as much as fits.
  EXPECT_EQ(Row(25).size(), 80u) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, ACharacterTypedFirstReplacesThePromptsDefault) {
  std::ofstream(dir_ / "OTHER.TXT", std::ios::binary) << "the other file\r\n";
  LaunchFvx("--no-banner LINES.TXT");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
  T().SendKeys({"F2"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(25, " New file: C:\\LINES.TXT"));
  T().SendText("other.txt");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "the other file "));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

TEST_F(FvxTerminalTest, EndingSignalsGiveTheTerminalBackAsItWas) {
  for (const char* signal : {"QUIT", "USR1", "ALRM"}) {
    SCOPED_TRACE(signal);
    LaunchFvx("--no-banner LINES.TXT");
    ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
    ASSERT_NO_FATAL_FAILURE(Signal(signal));
    ASSERT_NO_FATAL_FAILURE(ExpectEnd());
    EXPECT_EQ(T().Text().find("Line:"), std::string::npos) << T().Text();
  }
}

TEST_F(FvxTerminalTest, ACrashGivesTheTerminalBackAsItWasAndIsNotHidden) {
  struct Case {
    const char* signal;
    int status;
  };
  for (const Case c : {Case{"SEGV", 128 + 11}, Case{"ABRT", 128 + 6}, Case{"BUS", 128 + 7}}) {
    SCOPED_TRACE(c.signal);
    LaunchFvx("--no-banner LINES.TXT");
    ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
    ASSERT_NO_FATAL_FAILURE(Signal(c.signal));
    ASSERT_TRUE(T().WaitForExit()) << T().Text();
    EXPECT_EQ(T().ExitStatus(), c.status);
    EXPECT_EQ(FileBytes(after_), FileBytes(before_)) << "stty -g before and after differ";
    EXPECT_EQ(T().Format("#{alternate_on}"), "0") << "the alternate screen is left";
    EXPECT_EQ(T().Format("#{mouse_any_flag}"), "0") << "mouse reporting is off";
    EXPECT_EQ(T().Format("#{keypad_flag}"), "0") << "keypad mode is off";
  }
}

TEST_F(FvxTerminalTest, AStopGivesTheTerminalBackAndTheContinuationRepaints) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  // Job control needs an interactive shell: it stops and continues fvx.
  Launch("bash --norc --noprofile -i", 80, 25, {{"PS1", "ready> "}});
  ASSERT_NO_FATAL_FAILURE(Expect("ready>"));
  T().SendText("stty -g > " + Q(before_) + "; " + Fvx() + " --no-banner LINES.TXT\n");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
  const std::string pane = T().Format("#{pane_pid}");
  // The pane runs sh, which runs bash, which runs fvx.
  const std::string stop = "kill -TSTP $(pgrep -P $(pgrep -P " + pane + " -x bash) -x fvx)";
  ASSERT_EQ(std::system(stop.c_str()), 0) << stop;
  ASSERT_NO_FATAL_FAILURE(Expect("Stopped"));
  T().SendText("stty -g > " + Q(after_) + "; fg\n");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
  EXPECT_EQ(FileBytes(after_), FileBytes(before_)) << "while stopped the terminal is the shell's";
  EXPECT_TRUE(Row(25).starts_with(" C:\\LINES.TXT")) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("ready>"));
  T().SendText("stty -g > " + Q(after_) + "; exit\n");
  ASSERT_TRUE(T().WaitForExit()) << T().Text();
  EXPECT_EQ(FileBytes(after_), FileBytes(before_));
}

TEST_F(FvxTerminalTest, AHungUpTerminalEndsTheProgram) {
  // Detached from the terminal (setsid), fvx gets no SIGHUP when the
  // terminal goes away: it must see the hang-up on its reads.
  const fs::path pid_file = dir_ / "pid";
  Launch("setsid sh -c 'echo $$ > " + Q(pid_file) + "; exec " + Fvx() +
         " --no-banner LINES.TXT'; sleep 60");
  ASSERT_NO_FATAL_FAILURE(ExpectRow(3, "line 1 "));
  const std::string pid = std::to_string(std::atoi(FileBytes(pid_file).c_str()));
  ASSERT_NE(pid, "0");
  tmux_.reset();  // the terminal goes
  const std::string alive = "kill -0 " + pid + " 2>/dev/null";
  for (int i = 0; i < 100 && std::system(alive.c_str()) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(std::system(alive.c_str()), 0) << "fvx still runs after the hang-up";
}

TEST_F(FvxTerminalTest, TermDumbIsRefusedAndTheTerminalLeftAlone) {
  Launch(Fvx() + " LINES.TXT 2> " + Q(dir_ / "err"), 80, 25, {{"TERM", "dumb"}});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
  EXPECT_EQ(FileBytes(dir_ / "err"),
            "fvx: terminal type \"dumb\" cannot be used: it cannot move the cursor (see TERM)\n");
}

TEST_F(FvxTerminalTest, LinesAndColumnsLargerThanTheTerminalAreIgnored) {
  LaunchFvx("--no-banner LINES.TXT", 80, 25, {{"LINES", "100"}, {"COLUMNS", "200"}});
  ASSERT_NO_FATAL_FAILURE(ExpectRow(25, " C:\\LINES.TXT"));
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(ExpectEnd());
}

// Answered before the terminal is taken: these run with no terminal at all.
class FvxWithoutTerminalTest : public ::testing::Test {
 protected:
  struct Run {
    std::string out;
    std::string err;
    int status = -1;
  };
  Run RunFvx(const std::string& arguments, const std::string& env = "") {
    const fs::path out = dir_ / "out";
    const fs::path err = dir_ / "err";
    const fs::path status = dir_ / "status";
    // setsid: no controlling terminal; standard input, output and error
    // are files.
    const std::string line = "env " + env + " setsid -w " + FvxTmuxTest::Fvx() + " " + arguments +
                             " < /dev/null > " + Q(out) + " 2> " + Q(err) + "; echo $? > " +
                             Q(status);
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    Run run;
    run.status = std::atoi(FileBytes(status).c_str());
    run.out = FileBytes(out);
    run.err = FileBytes(err);
    return run;
  }
  static std::string Q(const fs::path& path) { return TmuxSession::Quote(path.string()); }
  TempDir temp_{"fvx-noterm"};
  const fs::path dir_ = temp_.Path();
};

TEST_F(FvxWithoutTerminalTest, HelpAndVersionPrintAndEnd) {
  for (const char* option : {"--help", "-h", "--no-banner --help"}) {
    SCOPED_TRACE(option);
    const Run run = RunFvx(option);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: fvx")) << run.out;
    EXPECT_NE(run.out.find("FVX_HEAP"), std::string::npos) << "the settings are listed";
    EXPECT_EQ(run.err, "");
  }
  const Run version = RunFvx("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("fvx ")) << version.out;
}

TEST_F(FvxWithoutTerminalTest, MistakesAndUnusableSettingsGetOneLine) {
  struct Case {
    const char* arguments;
    const char* env;
    const char* line;
  };
  const Case cases[] = {
      {"README.TXT", "FVX_HEAP=99999999999999M",
       "fvx: FVX_HEAP=99999999999999M cannot be used: the number is too large\n"},
      {"README.TXT", "FVX_HEAP=lots",
       "fvx: FVX_HEAP=lots cannot be used: give a number of bytes above 0, or of kilobytes or "
       "megabytes with K or M (640K)\n"},
      {"--frobnicate", "", "fvx: unknown option --frobnicate (fvx --help lists the options)\n"},
      {"README.TXT", "", "fvx: no terminal to run on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Run run = RunFvx(c.arguments, c.env);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace fvx::test
