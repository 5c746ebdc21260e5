// The browse loop's commands, keys in and screen out, on a file of 100
// numbered lines: row 3 is the window's first text row, so "line N" there
// means the view's top line is N.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kAltX = 0x2D00;
constexpr KeyCode kCtrlB = 0x3002;
constexpr KeyCode kCtrlF = 0x2106;
constexpr KeyCode kCtrlY = 0x1519;

class ShellLoop : public ProgramTest {
 protected:
  // Start on LINES.TXT, the banner answered, then `keys`.
  RunEnd View(const std::vector<KeyCode>& keys) {
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner();
    for (KeyCode key : keys) S().Keys({key});
    return RunFvx({"LINES.TXT"});
  }
  std::string TopText() { return TextRow(3); }
};

TEST_F(ShellLoop, EndingKeysEndTheProgram) {
  for (KeyCode key : {keys::F(10), kAltX, keys::kDel, KeyCode{0x1071} /* q */,
                      KeyCode{0x1051} /* Q */}) {
    SCOPED_TRACE(key);
    RunEnd end = View({key});
    ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
    EXPECT_EQ(end.halt_code, 0);
    EXPECT_EQ(RowTrimmed(1), "") << "the screen is cleared";
    EXPECT_TRUE(S().Console().Suspended()) << "the terminal is given back";
  }
}

TEST_F(ShellLoop, ANewFileThatCannotBeOpenedLeavesTheViewOn) {
  // A directory exists but cannot be opened as a file: the Browser reports
  // it, and the file that was on view comes back.
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  std::filesystem::create_directories(dir_ / "SUB");
  DismissBanner().Keys({keys::kPgDn, keys::F(2), kCtrlY}).Type("sub").Keys({keys::kEnter});
  RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(RowTrimmed(25), " Unable to open file.  Press any key to continue...") << Dump();

  Start();
  WriteNumberedLines("LINES.TXT", 100);
  std::filesystem::create_directories(dir_ / "SUB");
  DismissBanner().Keys({keys::kPgDn, keys::F(2), kCtrlY}).Type("sub").Keys({keys::kEnter});
  S().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome) << Dump();
  EXPECT_TRUE(RowTrimmed(25).starts_with(" C:\\LINES.TXT")) << Dump();
  EXPECT_EQ(TopText(), "line 1") << "opened again from its start\n" << Dump();
}

TEST_F(ShellLoop, EscLeavesTheViewAsItIs) {
  RunEnd end = View({keys::kPgDn, keys::kEsc});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(TopText(), "line 22") << Dump();
  EXPECT_TRUE(Row(1).starts_with(" Line: 22 "));
}

struct MaskCase {
  const char* what;
  std::vector<KeyCode> keys;   // after F4
  const char* typed;
  const char* shown;           // columns 67 to 78 of the bottom row
};

TEST_F(ShellLoop, F4AsksForANewMask) {
  const MaskCase cases[] = {
      {"letters become upper case", {kCtrlY}, "*.pas", "       *.PAS"},
      {"Esc keeps the mask", {kCtrlY}, "*.pas\x1b", "         *.*"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<KeyCode> keys = {keys::F(4)};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner().Keys({keys::F(4), kCtrlY}).Type(c.typed);
    if (std::string(c.typed).back() != '\x1b') S().Keys({keys::kEnter});
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(Row(25).substr(66, 12), c.shown) << Dump();
  }
  // The question itself, with the mask as its default answer.
  RunEnd end = View({keys::F(4)});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_TRUE(Row(25).starts_with(" New file list mask: *.*")) << Dump();
}

TEST_F(ShellLoop, F1ShowsHelpAndEscGoesBack) {
  RunEnd end = View({keys::F(1)});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_NE(Row(3).find(" FVX keys "), std::string::npos) << Dump();
  EXPECT_NE(Row(4).find("FVX shows one file"), std::string::npos) << Dump();

  end = View({keys::F(1), keys::kPgDn, keys::kEsc});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(TopText(), "line 1") << "the help's keys did not move the file";
  EXPECT_EQ(TextRow(4), "line 2");
}

// The digits at a column of the bottom row.
long NumberAt(const std::string& row, std::size_t col) {
  return std::stol(row.substr(col - 1, row.find(' ', col - 1) - (col - 1)));
}

TEST_F(ShellLoop, F9ReportsMemoryAroundTheBrowser) {
  // The report waits for a key after its second and its third number.
  RunEnd end = View({keys::F(9)});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  std::string row = Row(25);
  const long before = NumberAt(row, 10);
  const long without = NumberAt(row, 20);
  EXPECT_GE(without, before) << row;
  EXPECT_EQ(AttrAt(25, 10), 0x2F);
  EXPECT_EQ(AttrAt(25, 20), 0x2F);
  EXPECT_EQ(TextRow(3), "") << "the Browser is hidden";

  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({keys::kPgDn, keys::F(9)}).Pause(Milliseconds(1000)).Keys({keys::kEnter});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  row = Row(25);
  EXPECT_EQ(NumberAt(row, 30), before) << "the Browser takes the same again";

  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({keys::kPgDn, keys::F(9)}).Pause(Milliseconds(1000)).Keys({keys::kEnter});
  S().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(TopText(), "line 1") << "the file is opened again from its start";
  EXPECT_TRUE(Row(25).starts_with(" C:\\LINES.TXT   ")) << Dump();
}

struct ScrollCase {
  const char* what;
  std::vector<KeyCode> keys;   // before the pause that ends with Esc
  int pause_ms;
  const char* top;             // row 3 afterwards
};

// Each auto-scroll step scrolls one line and then waits the delay (200 ms
// at first) before it looks at the keys, so an Esc typed 1000 ms after the
// command is seen after the fifth line.
TEST_F(ShellLoop, AutoScrollRunsUntilEsc) {
  const ScrollCase cases[] = {
      {"Ctrl-F9 towards the end", {keys::CtrlF(9)}, 1000, "line 6"},
      {"Ctrl-F7 towards the start", {keys::kPgDn, keys::CtrlF(7)}, 1000, "line 17"},
      {"Ctrl-B Ctrl-F towards the start", {keys::kPgDn, kCtrlB, kCtrlF}, 1000, "line 17"},
      // The Up keys come in with Ctrl-F9 and act one per step: the delay
      // goes from 200 down to -10 (770 ms for the seven lines), then 10 ms
      // per line: 23 more lines by 1000 ms.
      {"seven Up keys: the fastest pace",
       {keys::CtrlF(9), keys::kUp, keys::kUp, keys::kUp, keys::kUp, keys::kUp,
        keys::kUp, keys::kUp},
       1000, "line 31"},
      {"further Up keys change nothing",
       {keys::CtrlF(9), keys::kUp, keys::kUp, keys::kUp, keys::kUp, keys::kUp,
        keys::kUp, keys::kUp, keys::kUp, keys::kUp},
       1000, "line 31"},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner();
    for (KeyCode key : c.keys) S().Keys({key});
    S().Pause(Milliseconds(c.pause_ms)).Keys({keys::kEsc});
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.top) << Dump();
  }
}

TEST_F(ShellLoop, SpacePausesAutoScrollUntilAKey) {
  // Paused after one line, the label blinking on the bottom row.
  RunEnd end = View({keys::CtrlF(9), keys::kSpace});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(TextRow(3), "line 2");
  EXPECT_TRUE(Row(1).starts_with(" Line: 2 ")) << "the top line follows the view";
  EXPECT_EQ(Row(25).substr(54, 11), "Auto Scroll");
  EXPECT_EQ(AttrAt(25, 55), 0x9E);

  // The key that ends the pause acts after one more line.
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({keys::CtrlF(9), keys::kSpace}).Pause(Milliseconds(5000));
  S().Keys({keys::kEsc});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(TextRow(3), "line 3");
  EXPECT_TRUE(Row(1).starts_with(" Line: 3 ")) << "the status line is back";
}

struct ZoneCase {
  const char* what;
  std::vector<KeyCode> before;
  ScreenRow row;
  ScreenCol col;
  const char* top;
};

TEST_F(ShellLoop, AClickNearTheEndsOfTheTextScrolls) {
  const ZoneCase cases[] = {
      {"rows 21 to 24 scroll towards the end", {}, 22, 10, "line 6"},
      {"rows 19 and 20 towards the start", {keys::kPgDn}, 20, 10, "line 17"},
      {"rows 3 to 8 towards the start", {keys::kPgDn}, 5, 10, "line 17"},
      {"the middle does not scroll", {keys::kPgDn}, 12, 10, "line 22"},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner();
    for (KeyCode key : c.before) S().Keys({key});
    S().Click(keys::kMouseLeft, c.row, c.col).Pause(Milliseconds(1000)).Keys({keys::kEsc});
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.top) << Dump();
  }
}

TEST_F(ShellLoop, MouseAutoScrollEndsWhenThePointerLeavesTheZone) {
  struct Leave {
    const char* what;
    ScreenRow row;
    ScreenCol col;
  };
  const Leave cases[] = {
      {"to the middle", 12, 10},
      {"to the scroll bar's column", 22, 80},
  };
  for (const Leave& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner().Click(keys::kMouseLeft, 22, 10).Pause(Milliseconds(600)).Move(c.row, c.col);
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
    EXPECT_EQ(TextRow(3), "line 4") << "three lines, one per 200 ms";
    EXPECT_TRUE(Row(1).starts_with(" Line: 4 ")) << "the top line followed the view";
  }
}

TEST_F(ShellLoop, TheWheelScrollsThreeLinesANotchAndDoesNothingAtAPrompt) {
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Click(keys::kWheelDown, 10, 10).Click(keys::kWheelDown, 10, 10);
  S().Click(keys::kWheelUp, 10, 10);
  RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(TopText(), "line 4") << Dump();
  EXPECT_TRUE(Row(1).starts_with(" Line: 4 ")) << Dump();

  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({keys::F(2)}).Click(keys::kWheelDown, 10, 10);
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(RowTrimmed(25), " New file: C:\\LINES.TXT") << Dump();
  EXPECT_EQ(TopText(), "line 1");
}

TEST_F(ShellLoop, F2AsksForAnotherFileByName) {
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  WriteFile("OTHER.TXT", "the other file\r\n");
  DismissBanner().Keys({keys::F(2), kCtrlY}).Type("other.txt").Keys({keys::kEnter});
  RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(TextRow(3), "the other file") << Dump();
  EXPECT_TRUE(Row(25).starts_with(" OTHER.TXT ")) << Dump();
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 1      Size: 16 ")) << "its own size";

  // A name that does not exist is refused before the Browser sees it.
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({keys::F(2), kCtrlY}).Type("gone.txt").Keys({keys::kEnter});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(RowTrimmed(25), " File not found.  Press any key to continue...") << Dump();
  EXPECT_EQ(TextRow(3), "line 1");
}

TEST_F(ShellLoop, HSearchesForHexBytes) {
  for (KeyCode key : {KeyCode{0x2348}, KeyCode{0x2368}}) {   // H, h
    RunEnd end = View({key});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
    EXPECT_EQ(RowTrimmed(25), " Hex bytes:") << Dump();
  }
  // "line 50" in hexadecimal; the options question is not asked.
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({KeyCode{0x2348}}).Type("6C 69 6E 65 20 35 30").Keys({keys::kEnter});
  RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(TextRow(3), "line 50") << Dump();
  EXPECT_TRUE(Row(1).starts_with(" Line: 50 ")) << Dump();

  // Afterwards F asks for text again.
  Start();
  WriteNumberedLines("LINES.TXT", 100);
  DismissBanner().Keys({KeyCode{0x2348}}).Type("41").Keys({keys::kEsc, KeyCode{0x2166}});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_TRUE(Row(25).starts_with(" Search for: ")) << Dump();
}

TEST_F(ShellLoop, TheExtensionChoosesTheDisplay) {
  const std::string binary("MZ\r\n\0", 5);   // a NUL in the first page
  const std::string text = "MZ\r\n";
  struct ModeCase {
    const char* argument;
    std::string bytes;
    bool hex;
  };
  const ModeCase cases[] = {
      {"X.ZIP", binary, true},
      {"X.EXE", binary, true},
      {"X.EXE", text, true},          // an extension of the list, whatever it holds
      {"X.LZH", binary, true},
      {"X.TXT", binary, false},       // any other extension: text, NUL or not
      {"X.SO", binary, false},
      {"X.ZIPPED", binary, true},     // the first three characters of the extension
      {"X", text, false},
      {"X", binary, true},            // no extension: a NUL makes it a binary
      {"X", std::string(4096, 'a') + '\0', false},   // a NUL after the first page
      {"DIR.ZIP\\X", text, false},   // the dot belongs to a directory
      {"DIR.ZIP\\X", binary, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + (c.bytes == binary ? " binary" : " text"));
    Start();
    std::filesystem::create_directories(dir_ / "DIR.ZIP");
    WriteFile(c.argument == std::string("DIR.ZIP\\X") ? "DIR.ZIP/X" : c.argument, c.bytes);
    DismissBanner();
    RunEnd end = RunFvx({c.argument});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    if (c.hex) {
      EXPECT_TRUE(TextRow(3).starts_with("000000   4D 5A 0D 0A")) << Dump();
    } else {
      EXPECT_TRUE(TextRow(3).starts_with(c.bytes.substr(0, 2))) << Dump();
    }
  }
}

}  // namespace
}  // namespace fvx::shell::test
