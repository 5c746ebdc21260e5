// Program output on the Browser: the choice at OpenFile for standard input
// and for files, Ctrl-Q A, and the columns that sideways movement and a
// hit's scroll count over coloured text; hex display and search stay on
// the bytes.
#include <gtest/gtest.h>

#include <fstream>

#include "browser/hit_cells.h"
#include "browser_fixture.h"
#include "dos/standard_input.h"
#include "tests/support/scripted_session.h"

namespace fvx::browser_test {
namespace {

// The high byte is the keyboard's scan code and the low byte the character: 0x11 is Ctrl-Q, 0x61 a
// small a.
constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kKeyA = 0x1E61;
const std::string kRed = "\x1B[31m";
const std::string kReset = "\x1B[m";

class ProgramOutputTest : public BrowserTest {
 protected:
  // No file is viewed here. The tests that set a choice do so before View or OpenFile, because the
  // choice takes effect as a file opens.
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
  }
};

TEST_F(ProgramOutputTest, OpenFileChoosesForStandardInputByItsFirstPage) {
  const std::string coloured = kRed + "commit" + kReset + " 1\r\n";
  const std::string overstruck = "N\bNA\bAM\bME\bE\r\n";
  // The x's fill bytes 0 to kPageSize - 1, so the ESC is the first byte of the second page and a
  // look at the first page alone finds no formatting.
  const std::string late = std::string(kPageSize, 'x') + kRed + "late\r\n";
  const struct {
    const char* what;
    ProgramOutputChoice choice;
    bool standard_input;
    std::string bytes;
    bool shown;
  } cases[] = {
      {"standard input with colours", ProgramOutputChoice::kAuto, true, coloured, true},
      {"standard input with overstrike", ProgramOutputChoice::kAuto, true, overstruck, true},
      {"plain standard input", ProgramOutputChoice::kAuto, true, "plain\r\n", false},
      {"colours after the first page", ProgramOutputChoice::kAuto, true, late, false},
      {"a file named, with colours", ProgramOutputChoice::kAuto, false, coloured, false},
      {"on: a file named", ProgramOutputChoice::kOn, false, "plain\r\n", true},
      {"off: standard input with colours", ProgramOutputChoice::kOff, true, coloured, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    B().SetProgramOutputChoice(c.choice);
    if (c.standard_input) {
      StandardInputCopy copy;
      ASSERT_EQ(copy.Error(), 0);
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before OpenFile reads the copy.
      std::ofstream(copy.HostFile(), std::ios::binary) << c.bytes;
      B().OpenFile(kStandardInputName);
      ASSERT_EQ(B().TakeStatus(), 0);
      EXPECT_EQ(B().ProgramOutput(), c.shown);
      // The file is closed while copy is still alive; copy ends with this block.
      B().CloseFile();
    } else {
      Write("COLOURS.TXT", c.bytes);
      B().OpenFile("C:\\COLOURS.TXT");
      ASSERT_EQ(B().TakeStatus(), 0);
      EXPECT_EQ(B().ProgramOutput(), c.shown);
    }
  }
}

TEST_F(ProgramOutputTest, CtrlQASwitchesTheOpenFileAndTheTopLineStays) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += kRed + "line " + std::to_string(i) + kReset + "\r\n";
  View(text);
  ASSERT_FALSE(B().ProgramOutput()) << "a file named shows its bytes";
  B().GoToLine(30);
  EXPECT_EQ(Shown(1), "←[31mline 30←[m");
  // Esc ends RunWindow, so the checks below see the state that Ctrl-Q A left behind.
  session_->Keys({kCtrlQ, kKeyA, keys::kEsc});
  session_->Run([&] { B().RunWindow(); });
  EXPECT_TRUE(B().ProgramOutput());
  EXPECT_EQ(B().TopLine(), 30);
  EXPECT_EQ(Shown(1), "line 30");
  EXPECT_EQ(TextAttr(1, 1), 0x14) << "red on the text colours' blue";
  EXPECT_EQ(TextAttr(1, 8), 0x10) << "after the line's text";
  session_->Keys({kCtrlQ, kKeyA, keys::kEsc});
  session_->Run([&] { B().RunWindow(); });
  EXPECT_FALSE(B().ProgramOutput());
  EXPECT_EQ(Shown(1), "←[31mline 30←[m");
}

TEST_F(ProgramOutputTest, SidewaysMovementCountsWhatShows) {
  B().SetProgramOutputChoice(ProgramOutputChoice::kOn);
  // 100 shown columns of coloured words, each word in a sequence of its
  // own, then END: 5 bytes of sequence for every 10 columns.
  std::string line;
  for (int i = 0; i < 10; ++i) line += "\x1B[3" + std::to_string(i % 8) + "mword " + "word ";
  View(line + kReset + "END\r\nshort\r\n");
  B().RightEdge();
  // The line shows 10 * 10 + 3 = 103 columns and the window 79, so 24 are skipped. Counting bytes
  // would add at least the 50 bytes of the ten colour sequences.
  EXPECT_EQ(B().ColOffset(), 103 - 79) << "the line's end is the last column";
  EXPECT_EQ(Shown(1).substr(Shown(1).size() - 3), "END");
  // The first column marks the text hidden at the left.
  EXPECT_EQ(Shown(1).substr(0, 7), "«word ") << "the view starts at column 25";

  B().LeftEdge();
  B().ScrollRight(20);
  // Column index 20 is the w that starts the third group, and the mark « covers it. The group's
  // sequence, ESC[32m, lies before the view but still colours what follows, hence 0x12 below.
  EXPECT_EQ(Shown(1).substr(0, 11), "«ord word ") << "ColOffset skips shown columns";
  EXPECT_EQ(TextAttr(1, 2), 0x12) << "in the colour of its own sequence";

  B().LeftEdge();
  Find("END", "G");
  EXPECT_EQ(B().ColOffset(), 103 - 79) << "the hit scrolled in by what shows";
  EXPECT_EQ(Shown(1).substr(Shown(1).size() - 3), "END");
  // Screen column 2 holds a letter of the third group, which would be green, 0x12, if the found
  // row took colours from the text.
  EXPECT_EQ(TextAttr(1, 2), 0x15) << "the found row keeps the found colours";
  EXPECT_EQ(TextAttr(1, 76), 0x15);
  // END is at column indexes 100 to 102; less the offset of 24 and counted from 1, that is screen
  // columns 77 to 79.
  for (int col = 77; col <= 79; ++col) {
    EXPECT_EQ(TextAttr(1, col), HitAttr(0x15, false)) << "the hit drawn apart, column " << col;
  }
}

TEST_F(ProgramOutputTest, HexDisplayAndSearchWorkOnTheBytes) {
  B().SetProgramOutputChoice(ProgramOutputChoice::kOn);
  View("top\r\n" + kRed + "needle" + kReset + "\r\n");
  Find("31m", "");
  EXPECT_EQ(B().TopLine(), 2) << "the sequence's bytes are found";
  EXPECT_EQ(Shown(1), "needle");
  B().ToggleHex();
  // The sequence is bytes 5 to 9 of the file, after "top" and its line end, so it fits whole in
  // the first row of 16 bytes.
  EXPECT_NE(TextRow(1).find("1B 5B 33 31 6D"), std::string::npos) << TextRow(1);
}

}  // namespace
}  // namespace fvx::browser_test
