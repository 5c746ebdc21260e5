// The terminal console on a real terminal (tmux): keys arrive as their PC
// key words, clicks with their cells, colours in DOS order, and the terminal
// is given back after a normal end, a halt, the ending signals and a crash.
//
// The fixture program keyecho shows every word it reads; see
// tests/e2e/fixtures/keyecho.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux_session.h"

namespace fvx {
namespace {

using test::TmuxSession;

std::string KeyEcho() { return TmuxSession::BuildPath("keyecho"); }

// The words keyecho shows on rows 3 on.
std::vector<std::string> Words(const TmuxSession& tmux) {
  std::vector<std::string> rows = tmux.Rows();
  std::vector<std::string> words;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    std::istringstream in(rows[i]);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// keyecho's pid, from "keyecho pid N ready" on row 1.
std::string Pid(const TmuxSession& tmux) {
  std::istringstream in(tmux.Rows().at(0));
  std::string keyecho, pid_label, pid;
  in >> keyecho >> pid_label >> pid;
  return pid;
}

bool WaitForWords(const TmuxSession& tmux, std::size_t count) {
  for (int i = 0; i < 200; ++i) {
    if (Words(tmux).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct KeyCase {
  const char* tmux_key;   // tmux's name of the key
  const char* word;       // the PC key word the program must read
};

// Every key of the viewer's key tables that a terminal can send.
const KeyCase kKeys[] = {
    {"F1", "3B00"},      {"F2", "3C00"},      {"F3", "3D00"},      {"F4", "3E00"},
    {"F5", "3F00"},      {"F6", "4000"},      {"F7", "4100"},      {"F8", "4200"},
    {"F9", "4300"},      {"F10", "4400"},
    {"C-F7", "6400"},    {"C-F9", "6600"},                          // auto-scroll
    {"M-x", "2D00"},     {"M-h", "2300"},     {"M-j", "2400"},      // Alt-X, Alt-H, Alt-J
    {"C-PgUp", "8400"},  {"C-PgDn", "7600"},  {"C-Left", "7300"},  {"C-Right", "7400"},
    {"C-Home", "7700"},  {"C-End", "7500"},
    {"Home", "4700"},    {"End", "4F00"},     {"PgUp", "4900"},    {"PgDn", "5100"},
    {"Up", "4800"},      {"Down", "5000"},    {"Left", "4B00"},    {"Right", "4D00"},
    {"DC", "5300"},      {"IC", "5200"},                            // Del, Ins
    {"Escape", "011B"},  {"BSpace", "0E08"},  {"Tab", "0F09"},     {"Enter", "1C0D"},
    {"KP*", "372A"},     {"*", "092A"},                             // keypad *, Shift-8
    {"C-a", "1E01"},     {"C-b", "3002"},     {"C-c", "2E03"},     {"C-d", "2004"},
    {"C-e", "1205"},     {"C-f", "2106"},     {"C-h", "2308"},     {"C-j", "1C0A"},
    {"C-k", "250B"},     {"C-l", "260C"},     {"C-q", "1011"},     {"C-r", "1312"},
    {"C-s", "1F13"},     {"C-u", "1615"},     {"C-w", "1117"},     {"C-x", "2D18"},
    {"C-z", "2C1A"},
    {"Space", "3920"},   {"H", "2348"},       {"h", "2368"},       {"-", "0C2D"},
    {"n", "316E"},       {"F", "2146"},
};

void ExpectKeysArrive(const std::string& term) {
  TmuxSession::Options options;
  options.term = term;
  TmuxSession tmux(KeyEcho(), options);
  ASSERT_TRUE(tmux.WaitForText("ready")) << tmux.Text();
  std::vector<std::string> expected;
  for (const KeyCase& key : kKeys) {
    // One key at a time: Esc followed at once by another key is Alt.
    tmux.SendKeys({key.tmux_key});
    expected.push_back(key.word);
    ASSERT_TRUE(WaitForWords(tmux, expected.size()))
        << "TERM=" << term << ": nothing arrived for " << key.tmux_key << "\n" << tmux.Text();
  }
  std::vector<std::string> words = Words(tmux);
  ASSERT_EQ(words.size(), expected.size()) << tmux.Text();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(words[i], expected[i]) << "TERM=" << term << ", key " << kKeys[i].tmux_key;
  }
}

class TerminalConsoleE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalConsoleE2E, KeysArriveAsPcKeyWordsUnderTmuxsOwnTerm) { ExpectKeysArrive(""); }

TEST_F(TerminalConsoleE2E, KeysArriveAsPcKeyWordsUnderTermScreen) { ExpectKeysArrive("screen"); }

TEST_F(TerminalConsoleE2E, ClicksArriveWithTheirCell) {
  TmuxSession tmux(KeyEcho());
  ASSERT_TRUE(tmux.WaitForText("ready"));
  ASSERT_EQ(tmux.Format("#{mouse_all_flag}"), "1") << "motion reporting (mode 1003) is on";
  // xterm mouse reports: ESC [ M, button + 32, column + 32, row + 32.
  tmux.SendBytes("\x1b[M *%");   // left press at column 10, row 5
  tmux.SendBytes("\x1b[M#*%");   // release
  ASSERT_TRUE(WaitForWords(tmux, 1)) << tmux.Text();
  tmux.SendBytes("\x1b[M\"!!");  // right press at column 1, row 1
  tmux.SendBytes("\x1b[M#!!");
  ASSERT_TRUE(WaitForWords(tmux, 2)) << tmux.Text();
  EXPECT_EQ(Words(tmux), (std::vector<std::string>{"EF00@5,10", "EE00@1,1"}));
}

TEST_F(TerminalConsoleE2E, ColoursAreDrawnInDosOrder) {
  TmuxSession tmux(KeyEcho());
  ASSERT_TRUE(tmux.WaitForText("ready"));
  std::string coloured = tmux.Text(true);
  // 0x1F: bright white on blue; 0x4F: on red; 0x30: black on cyan.
  EXPECT_NE(coloured.find("\x1b[97m\x1b[44mkeyecho"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[41mR"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[30m\x1b[46mC"), std::string::npos) << coloured;
}

TEST_F(TerminalConsoleE2E, NoColorGivesTheMonochromeDisplay) {
  TmuxSession::Options options;
  options.env = {{"NO_COLOR", "1"}};
  TmuxSession tmux(KeyEcho(), options);
  ASSERT_TRUE(tmux.WaitForText("ready"));
  std::string shown = tmux.Text(true);
  EXPECT_EQ(shown.find("\x1b[44m"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[1mkeyecho"), std::string::npos) << "0x1F is bright" << shown;
}

TEST_F(TerminalConsoleE2E, GlyphsGoOutAsUtf8OrAsLineDrawingByTheLocale) {
  // keyecho's row 2 ends in 0xDA 0xC4 0xBF 0x82 0x10 0xB0.
  {
    TmuxSession::Options options;
    options.env = {{"LC_ALL", "C.UTF-8"}};
    TmuxSession tmux(KeyEcho(), options);
    ASSERT_TRUE(tmux.WaitForText("ready"));
    EXPECT_EQ(tmux.Rows().at(1), "R C ┌─┐é►░");
  }
  TmuxSession::Options options;
  options.env = {{"LC_ALL", "C"}};
  TmuxSession tmux(KeyEcho(), options);
  ASSERT_TRUE(tmux.WaitForText("ready"));
  // Frames and shades in the line-drawing set (shift out, VT100 letters,
  // shift in), the rest as ASCII look-alikes.
  std::string row = tmux.Rows(true).at(1);
  EXPECT_NE(row.find("\x0elqk\x0f" "e>\x0e" "a\x0f"), std::string::npos) << row;
}

// After the program the shell's screen is back (with what was printed
// before the program), and no mode the program turned on is left on.
void ExpectTerminalRestored(const TmuxSession& tmux) {
  EXPECT_NE(tmux.Text().find("before keyecho"), std::string::npos) << tmux.Text();
  EXPECT_EQ(tmux.Text().find("ready"), std::string::npos) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0") << "alternate screen left";
  EXPECT_EQ(tmux.Format("#{mouse_any_flag}"), "0") << "mouse reporting off";
  EXPECT_EQ(tmux.Format("#{mouse_all_flag}"), "0") << "motion reporting off";
  EXPECT_EQ(tmux.Format("#{keypad_flag}"), "0") << "keypad mode off";
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "cursor shown";
}

std::string AfterEcho() { return "echo before keyecho; " + KeyEcho(); }

TEST_F(TerminalConsoleE2E, ANormalEndAndAHaltRestoreTheTerminal) {
  struct Case {
    const char* key;
    const char* row_2;   // what the shell's screen shows under "before keyecho"
    const char* what;
  };
  const Case cases[] = {
      {"M-e", "", "normal end: row 1 was blank, nothing repeated"},
      {"M-q", "keyecho halted 7", "halt 7: row 1 of the last screen repeated"},
  };
  for (const Case& c : cases) {
    TmuxSession tmux(AfterEcho());
    ASSERT_TRUE(tmux.WaitForText("ready"));
    tmux.SendKeys({c.key});
    ASSERT_TRUE(tmux.WaitForExit()) << c.what << "\n" << tmux.Text();
    EXPECT_EQ(tmux.ExitStatus(), 0) << c.what;
    ExpectTerminalRestored(tmux);
    std::vector<std::string> rows = tmux.Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "before keyecho") << c.what;
    EXPECT_EQ(rows[1], c.row_2) << c.what;
  }
}

TEST_F(TerminalConsoleE2E, EndingSignalsEndTheProgramThroughItsExitChain) {
  for (const char* signal : {"TERM", "HUP", "INT"}) {
    TmuxSession tmux(AfterEcho());
    ASSERT_TRUE(tmux.WaitForText("ready"));
    std::string kill = "kill -" + std::string(signal) + " " + Pid(tmux);
    ASSERT_EQ(std::system(kill.c_str()), 0) << kill;
    ASSERT_TRUE(tmux.WaitForExit()) << signal << "\n" << tmux.Text();
    EXPECT_EQ(tmux.ExitStatus(), 0) << signal;
    ExpectTerminalRestored(tmux);
  }
}

TEST_F(TerminalConsoleE2E, ACrashStillGivesTheTerminalBack) {
  TmuxSession tmux(AfterEcho());
  ASSERT_TRUE(tmux.WaitForText("ready"));
  std::string kill = "kill -SEGV " + Pid(tmux);
  ASSERT_EQ(std::system(kill.c_str()), 0);
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Text();
  EXPECT_EQ(tmux.ExitStatus(), 128 + 11) << "the crash is not hidden";
  ExpectTerminalRestored(tmux);
}

}  // namespace
}  // namespace fvx
