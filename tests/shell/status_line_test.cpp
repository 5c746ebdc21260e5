// Both status lines as text, column for column. The goldens are whole
// 80-column lines so that a value placed one column off shows at once.
#include "shell/status_line.h"

#include <gtest/gtest.h>

#include <string>

namespace fvx::shell {
namespace {

struct TopCase {
  // In order: line, offset counted from 0, drive, size, date and time, and an optional note. The
  // offset is shown plus one, so 998 gives "Col: 999" and -1 gives 0.
  TopLineValues values;
  const char* expected;
  const char* what;
};

// The line number has eight columns from column 8, the size ten from column 34 with two blanks
// after it. A wider number is never cut but pushes the rest right, and the end is lost at column
// 80: the ten digits of 2147483647 move it by two, which drops the ": " after the drive letter. A
// note takes the place of "Date: " and its text, 22 columns, so the drive stays where it was.
TEST(StatusLine, TopLine) {
  const TopCase cases[] = {
      {{1, 0, 'D', 512, "03-07-92  09:05p"},
       " Line: 1       Col: 1      Size: 512         Date: 03-07-92  09:05p    Drive D: ",
       "line 1, offset 0, 512 bytes on drive D"},
      {{40000, 998, 'C', 2147483647, "12-31-99  12:00a"},
       " Line: 40000   Col: 999    Size: 2147483647  Date: 12-31-99  12:00a    Drive C: ",
       "a line above 32767 shows unsigned; the largest size"},
      {{65535, -1, 'Z', 0, ""},
       " Line: 65535   Col: 0      Size: 0           Date:                     Drive Z: ",
       "offset -1 shows as column 0"},
      {{6734348, 0, 'C', 1073741824, "12-31-99  12:00a"},
       " Line: 6734348 Col: 1      Size: 1073741824  Date: 12-31-99  12:00a    Drive C: ",
       "a line past 65535 shows its true number"},
      {{12345678, 0, 'C', 0, ""},
       " Line: 12345678Col: 1      Size: 0           Date:                     Drive C: ",
       "eight digits fill the field before Col:"},
      {{2147483647, 0, 'D', 0, "12-31-99  12:00a"},
       " Line: 2147483647Col: 1      Size: 0           Date: 12-31-99  12:00a    Drive D",
       "a longer number moves the rest of the line right"},
      {{1, 0, 'C', 8589934592, "12-31-99  12:00a"},
       " Line: 1       Col: 1      Size: 8589934592  Date: 12-31-99  12:00a    Drive C: ",
       "8 GiB: ten digits still fit before Date:"},
      {{1, 0, 'C', 10995116277760, "12-31-99  12:00a"},
       " Line: 1       Col: 1      Size: 10995116277760  Date: 12-31-99  12:00a    Drive",
       "a size of eleven digits or more moves the rest of the line right"},
      {{3000000000, 0, 'C', 99999999999, "12-31-99  12:00a"},
       " Line: 3000000000Col: 1      Size: 99999999999  Date: 12-31-99  12:00a    Drive ",
       "both fields wide: each moves what follows it"},
      {{120, 0, 'C', 5000, "12-31-99  12:00a", "Following"},
       " Line: 120     Col: 1      Size: 5000        Following                 Drive C: ",
       "follow mode in place of the date and time"},
      {{1, 0, 'C', 99999999999, "12-31-99  12:00a", "Reading"},
       " Line: 1       Col: 1      Size: 99999999999  Reading                   Drive C:",
       "a wide size moves the note with the rest"},
  };
  for (const TopCase& c : cases) {
    const std::string line = TopStatusLine(c.values);
    EXPECT_EQ(line, c.expected) << c.what;
    // Checks the goldens as well: one typed a column short would fail here even if the output
    // matched it.
    EXPECT_EQ(line.size(), 80u) << c.what;
  }
}

struct BottomCase {
  // In order: whether an archive member is shown, the member's name, the archive's name, the
  // file's name, the mask and the count of files. With the flag false the two archive names are
  // left empty.
  BottomLineValues values;
  const char* expected;
  const char* what;
};

TEST(StatusLine, BottomLine) {
  // The name built from these has 3 + 40 + 1 + 40 = 84 characters and starts in column 2. The mask
  // field covers columns 67 to 78, so the Y's come out again in 79 and 80, where the line is cut.
  const std::string x40(40, 'X');
  const std::string y40(40, 'Y');
  // The cases fix the order of writing: name, then mask, then count. "10000 files to browse" fills
  // columns 50 to 70; were the mask written after it, the blanks that pad "*.*" to twelve columns
  // would wipe out 67 to 70, the final "owse". A count of 0 writes nothing and leaves the name as
  // it is.
  const BottomCase cases[] = {
      {{false, "", "", "C:\\DOCS\\README.TXT", "*.*", 0},
       " C:\\DOCS\\README.TXT                                                        *.*  ",
       "the mask right-aligned in columns 67 to 78, no count"},
      {{false, "", "", "C:\\A.TXT", "*.*", 3},
       " C:\\A.TXT                                        3 files to browse         *.*  ",
       "the count from column 50"},
      {{true, "README.TXT", "C:\\ARC\\DOCS.ZIP", "C:\\!$!\\README.TXT", "*.TXT", 0},
       " README.TXT => C:\\ARC\\DOCS.ZIP                                           *.TXT  ",
       "a ZIP member and its archive instead of the file name"},
      {{false, "", "", "C:\\" + x40 + "\\" + y40, "*.*", 0},
       " C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\\YYYYYYYYYYYYYYYYYYYYY         *.*YY",
       "a long name under the mask field, cut at column 80"},
      {{false, "", "", "C:\\" + x40 + std::string(20, 'X'), "*.*", 10000},
       " C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX10000 files to browse     *.*  ",
       "the count overwrites the name from column 50 and the mask field up to 70"},
      {{false, "", "", "A", "ABCDEFGHIJKLM", 0},
       " A                                                                ABCDEFGHIJKLM ",
       "a mask longer than its field is placed unchanged"},
  };
  for (const BottomCase& c : cases) {
    const std::string line = BottomStatusLine(c.values);
    EXPECT_EQ(line, c.expected) << c.what;
    EXPECT_EQ(line.size(), 80u) << c.what;
  }
}

}  // namespace
}  // namespace fvx::shell

// DrawStatus on a live Browser.
#include "browser/browser.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"
#include "tests/shell/program_fixture.h"
#include "toolkit/screen.h"

namespace fvx::shell::test {
namespace {

class DrawStatusTest : public ProgramTest {};

TEST_F(DrawStatusTest, WhileBusyOnlyRow1Changes) {
  Start();
  WriteNumberedLines("LINES.TXT", 3000);
  Shell shell;
  // An ASSERT, as the next line dereferences the browser that SetupBrowser provides.
  ASSERT_TRUE(SetupBrowser(shell));
  Browser& browser = *shell.state.browser;
  browser.OpenFile("C:\\LINES.TXT");
  browser.ShowWindow();
  // Fills the bottom row with a pattern no status line contains, so that a single column written
  // by DrawStatus would show.
  WriteAt(std::string(80, 'B'), 25, 1, 0x07);
  // Counting the lines of a whole file shows the busy state at once, and
  // the Browser stays busy until its next command.
  browser.CountLines();
  // Makes sure of the state the case is about; without it a failure below could be the set-up's
  // and not DrawStatus's.
  ASSERT_NE(browser.Busy(), 0);
  DrawStatus(shell.state, browser);
  FlushScreen();
  EXPECT_EQ(RowTrimmed(1), "Working...please wait...");
  // 0x1E is yellow on blue in text-mode attributes, unlike the 0x07 used for the pattern.
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  EXPECT_EQ(Row(25), std::string(80, 'B'));
}

TEST_F(DrawStatusTest, ShowsTheShellsValues) {
  Start();
  WriteNumberedLines("LINES.TXT", 3);
  Shell shell;
  ASSERT_TRUE(SetupBrowser(shell));
  Browser& browser = *shell.state.browser;
  browser.OpenFile("C:\\LINES.TXT");
  // A run of the Browser ends its busy state from the open.
  S().Keys({keys::kEsc});
  // Needed before DrawStatus: while the Browser is still busy from the open, only the "Working"
  // text in row 1 would be drawn and neither line below could match. The Esc queued above ends
  // RunWindow.
  S().Run([&] { browser.RunWindow(); });
  // The values are set by hand to disagree with the file that is open: it lies on drive C and is
  // no archive member. The rows can therefore match only if DrawStatus takes them from the shell's
  // state.
  ShellState& state = shell.state;
  state.CurrentDrive = 'D';
  state.CurrentFileSize = 512;
  state.FilesToBrowse = 2;
  state.FileMask = "*.TXT";
  state.MemberShown = true;
  state.MemberName = "README.TXT";
  state.ArchiveName = "C:\\ARC\\DOCS.ZIP";
  DrawStatus(state, browser);
  FlushScreen();
  EXPECT_EQ(Row(1),
            " Line: 1       Col: 1      Size: 512         Date: 03-07-92  09:05p    Drive D: ");
  // With MemberShown set, the member and its archive stand where C:\LINES.TXT would be. The count
  // starts in column 50 and "*.TXT" ends in column 78, as in the BottomLine cases.
  EXPECT_EQ(Row(25),
            " README.TXT => C:\\ARC\\DOCS.ZIP                   2 files to browse       *.TXT  ");
}

}  // namespace
}  // namespace fvx::shell::test
