// Rows of program output through a scanner over bytes in memory: colour
// sequences and overstrike as attributes, sequences that take no columns,
// hostile sequences dropped, a page edge inside a sequence, and the widths
// the right edge and a hit's sideways scroll count.
#include <gtest/gtest.h>

#include "browser/program_output.h"
#include "browser/program_row.h"
#include "browser/program_text.h"
#include "scan_fixture.h"
#include "tests/support/scripted_session.h"

namespace fvx {
namespace {

using test::Utf8;
using testing_scan::ScanFixture;
constexpr Charset kCp437 = Charset::kCp437;
constexpr Charset kUtf8 = Charset::kUtf8;

// A row as it shows: the text, and per cell the foreground and background
// digits of its attribute and '_' where it is underlined.
struct Shown {
  std::string text;
  std::string fg;
  std::string bg;
  std::string under;
};

// Draws one row from the scanner's current position and splits its cells into strings that compare
// column by column. The scanner is left where the drawing stopped reading, which the callers check
// as well.
Shown Render(Scanner& scan, int col_offset, int width, bool tabs, Charset charset, Attr row = 0x07,
             StyleRoom room = StyleRoom::kColors) {
  // Cells that are not blank, so that a column left out shows.
  std::vector<Cell> cells(static_cast<std::size_t>(width), CharCell(U'#', 0x5A));
  RenderProgramRow(scan, col_offset, cells, tabs, charset, row, room);
  Shown shown;
  shown.text = Utf8(CellsText(cells.data(), width));
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (const Cell& cell : cells) {
    shown.fg += kDigits[cell.attr & 0x0F];
    // The mask keeps three bits of background, so the attribute's top bit does not appear in bg.
    shown.bg += kDigits[(cell.attr >> 4) & 0x07];
    shown.under += cell.underline ? '_' : ' ';
  }
  return shown;
}

// One row to draw and what it must give. The expected text includes the blanks that pad it to
// width, and fg and under have one character per cell, so a wide letter counts twice there.
struct RowCase {
  const char* name;
  std::string bytes;
  Charset charset;
  int col_offset;
  int width;
  std::string text;
  std::string fg;     // empty: not checked
  std::string under;  // empty: not checked
  FilePos stop;       // the scan position afterwards
};

// Draws the case from byte 0 of a fresh scanner, so no state carries over from one case to the
// next.
void Check(const RowCase& c, bool tabs = true) {
  SCOPED_TRACE(std::string(c.name) + ": \"" + c.bytes + "\"");
  ScanFixture f(c.bytes);
  const Shown shown = Render(f.scan, c.col_offset, c.width, tabs, c.charset);
  EXPECT_EQ(shown.text, c.text);
  if (!c.fg.empty()) {
    EXPECT_EQ(shown.fg, c.fg);
  }
  if (!c.under.empty()) {
    EXPECT_EQ(shown.under, c.under);
  }
  // The position tells apart rows whose cells are equal: a sequence read too far, or left unread,
  // may change nothing on the screen.
  EXPECT_EQ(f.scan.Pos(), c.stop);
}

TEST(ProgramRow, ColourSequencesTakeNoColumns) {
  // SGR numbers colours with red as bit 0, the attribute with blue as bit 0, so 33 shows as 6, 31
  // as 4 and 36 as 3. In the first case 5 + 6 + 3 + 4 = 18 bytes bring the scan to the CR, which
  // stays unread. Blanks after a line's end take the row's own attribute, as the 7 after "red"
  // shows. Once the last column is filled nothing more is read, so "abc" in three columns stops at
  // 3, before its sequence.
  const RowCase cases[] = {
      {"a coloured word", "\x1B[33mcommit\x1B[m abc\r\n", kCp437, 0, 12, "commit abc  ",
       "666666777777", "", 18},
      {"bold is bright", "\x1B[1mNAME\x1B[0m x", kCp437, 0, 8, "NAME x  ", "FFFF7777", "", 14},
      {"underline", "a\x1B[4mbc\x1B[24md", kCp437, 0, 5, "abcd ", "", " __  ", 13},
      {"a background", "\x1B[44mab\x1B[49mc", kCp437, 0, 4, "abc ", "7777", "", 13},
      {"each line starts plain", "\x1B[31mred\r\nplain", kCp437, 0, 4, "red ", "4447", "", 8},
      {"ColOffset counts what shows", "\x1B[31mab\x1B[32mcd\x1B[0mef", kCp437, 3, 4, "def ", "2777",
       "", 20},
      {"a sequence in the hidden columns still colours", "ab\x1B[35mcd", kCp437, 2, 3, "cd ", "557",
       "", 9},
      {"a tab stop counts shown columns", "\x1B[32mab\tc", kCp437, 0, 10, "ab      c ", "", "", 9},
      {"the row ends after the last visible column", "\x1B[31mabcdef", kCp437, 0, 3, "abc", "444",
       "", 8},
      {"a sequence after the last visible column is not read", "abc\x1B[31m", kCp437, 0, 3, "abc",
       "777", "", 3},
      {"unknown codes leave the text as it was", "\x1B[3;5;8;9mab", kCp437, 0, 3, "ab ", "777",
       "   ", 12},
      {"UTF-8 text between sequences", "\x1B[36m日本\x1B[0mé", kUtf8, 0, 6, "日本é ", "333377", "",
       17},
      {"byte 26 shows as a blank",
       "a\x1B[31m\x1A"
       "b",
       kCp437, 0, 3, "a b", "744", "", 8},
  };
  for (const RowCase& c : cases) Check(c);
}

TEST(ProgramRow, OverstrikeIsBoldAndUnderline) {
  // A letter struck over itself gains the bright bit, so 7 becomes F and green 2 becomes A. A wide
  // letter covers two cells and may be struck after one backspace or two; after a narrow one the
  // second backspace strikes nothing and the pair is dropped, leaving both letters plain. Strikes
  // add up: in "_\bx\bxy" the first underlines the x, the second makes it bold, and six bytes show
  // two columns.
  const RowCase cases[] = {
      {"c BS c is bold", "N\bNA\bAM\bME\bE", kCp437, 0, 5, "NAME ", "FFFF7", "     ", 12},
      {"_ BS c is underlined", "_\bf_\bi_\bl_\be", kCp437, 0, 5, "file ", "77777", "____ ", 12},
      {"c BS _ is underlined too", "f\b_x", kCp437, 0, 3, "fx ", "777", "_  ", 4},
      {"_ BS c BS c is bold and underlined", "_\bx\bxy", kCp437, 0, 3, "xy ", "F77", "_  ", 6},
      {"_ BS _ is a bold underscore", "_\b_", kCp437, 0, 2, "_ ", "F7", "  ", 3},
      {"any other pair shows the second", "+\bo", kCp437, 0, 2, "o ", "77", "  ", 3},
      {"a backspace with nothing before it is dropped", "\bab", kCp437, 0, 3, "ab ", "", "", 3},
      {"a backspace before the line end is dropped", "ab\b\r\nc", kCp437, 0, 3, "ab ", "", "", 3},
      {"a backspace before a tab is dropped", "a\b\tb", kCp437, 0, 10, "a       b ", "", "", 4},
      {"overstrike in a colour", "\x1B[32mN\bNo", kCp437, 0, 3, "No ", "A27", "", 9},
      {"UTF-8: a two-byte letter", "é\bé!", kUtf8, 0, 3, "é! ", "F77", "", 6},
      {"UTF-8: a wide letter, one backspace", "字\b字x", kUtf8, 0, 4, "字x ", "FF77", "", 8},
      {"UTF-8: a wide letter, two backspaces", "字\b\b字x", kUtf8, 0, 4, "字x ", "FF77", "", 9},
      {"a backspace that strikes a backspace is dropped", "_\b\b字", kUtf8, 0, 3, "_字", "777",
       "   ", 6},
      {"code page 437: a byte above 127", "\x82\b\x82", kCp437, 0, 2, "é ", "F7", "", 3},
  };
  for (const RowCase& c : cases) Check(c);
}

// Sequences that would retitle the window, move the cursor, clear the
// screen or switch character sets show nothing; only the visible text
// around them is drawn, and the row is never told to the terminal as bytes.
TEST(ProgramRow, HostileSequencesAreDropped) {
  // A sequence's bytes are passed over even where it is dropped, so stop counts them: the first
  // title is 4 + 10 + 1 bytes, and "ok" ends at 17. A sequence broken off by a control byte or the
  // line end gives that byte back: BEL after "ESC[3" shows as a bullet, and a CR still ends the
  // row. Some literals are split because a hex escape would take a following digit or letter such
  // as b as part of its value.
  const RowCase cases[] = {
      {"an OSC title ended by BEL", "\x1B]0;evil title\aok", kCp437, 0, 3, "ok ", "", "", 17},
      {"an OSC title ended by ST", "\x1B]2;t\x1B\\ok", kCp437, 0, 3, "ok ", "", "", 9},
      {"a hyperlink", "\x1B]8;;http://x\x1B\\link\x1B]8;;\x1B\\", kCp437, 0, 5, "link ", "", "",
       26},
      {"a DCS string", "\x1BPq#0;2;0;0;0\x1B\\ok", kCp437, 0, 3, "ok ", "", "", 17},
      {"clear screen and home", "\x1B[2J\x1B[Hok", kCp437, 0, 3, "ok ", "", "", 9},
      {"a cursor move", "a\x1B[10;20fb", kCp437, 0, 3, "ab ", "", "", 10},
      {"the alternate screen", "\x1B[?1049hok\x1B[?1049l", kCp437, 0, 3, "ok ", "", "", 18},
      {"a private SGR-like sequence is not SGR", "\x1B[>4;1mab", kCp437, 0, 3, "ab ", "777", "", 9},
      {"a character set switch", "\x1B(0lqk\x1B(B", kCp437, 0, 4, "lqk ", "", "", 9},
      {"ESC and one byte",
       "\x1B"
       "7a\x1B"
       "8b\x1B"
       "c",
       kCp437, 0, 3, "ab ", "", "", 8},
      {"a lone ESC before a control byte",
       "\x1B\x07"
       "a",
       kCp437, 0, 3, "\u2022a ", "", "", 3},
      {"an OSC left open hides the rest of its line only", "\x1B]0;title\r\nnext", kCp437, 0, 3,
       "   ", "", "", 9},
      {"a CSI cut by the line end", "a\x1B[31\r\nb", kCp437, 0, 3, "a  ", "", "", 5},
      {"a CSI with a byte it cannot hold is abandoned", "\x1B[3\x07x", kCp437, 0, 3, "\u2022x ", "",
       "", 5},
      {"a string longer than the limit ends there", "\x1B]" + std::string(kMaxString, 't') + "ok",
       kCp437, 0, 3, "ok ", "", "", kMaxString + 4},
  };
  for (const RowCase& c : cases) Check(c);
}

TEST(ProgramRow, FoundAndMonochromeRowsKeepTheirColours) {
  ScanFixture found("\x1B[31;44mN\bNa\x1B[4mb");
  // With kHighlighted the red and blue of the sequence are ignored and the row's 0x17 stays, but
  // bold still sets the bright bit and underline still shows, so the found row keeps its emphasis.
  const Shown highlighted = Render(found.scan, 0, 4, true, kCp437, 0x17, StyleRoom::kHighlighted);
  EXPECT_EQ(highlighted.text, "Nab ");
  EXPECT_EQ(highlighted.fg, "F777");
  EXPECT_EQ(highlighted.bg, "1111");
  EXPECT_EQ(highlighted.under, "  _ ");
  ScanFixture mono("\x1B[31;7mab\x1B[0mc");
  // With kMonochrome the red is dropped but reverse video is kept: a and b are 0 on 7, and the
  // reset returns c to 7 on 0.
  const Shown monochrome = Render(mono.scan, 0, 4, true, kCp437, 0x07, StyleRoom::kMonochrome);
  EXPECT_EQ(monochrome.fg, "0077");
  EXPECT_EQ(monochrome.bg, "7700");
}

// The same line drawn inside a page and across a page edge, the edge at
// every byte of a colour sequence, an OSC string and an overstrike.
TEST(ProgramRow, APageEdgeInsideASequenceChangesNothing) {
  // Bold with palette colour 2 gives A. It holds through the OSC string and both overstrikes until
  // the reset before z.
  const std::string line = "x\x1B[1;38;5;2mab\x1B]0;t\aN\bN_\bu\x1B[0mz\r\n";
  ScanFixture inside(line);
  const Shown expected = Render(inside.scan, 0, 8, true, kCp437);
  ASSERT_EQ(expected.text, "xabNuz  ");
  ASSERT_EQ(expected.fg, "7AAAA777");
  ASSERT_EQ(expected.under, "    _   ");
  // The line starts before_edge bytes before the second page, so the edge falls after its first
  // byte, then its second, and so on to just after the LF.
  for (int before_edge = 1; before_edge <= static_cast<int>(line.size()); ++before_edge) {
    SCOPED_TRACE(before_edge);
    const int start = static_cast<int>(kPageSize) - before_edge;
    // The filler is start - 2 letters and a line end, which puts the first byte of the line
    // exactly at start.
    ScanFixture f(std::string(static_cast<std::size_t>(start - 2), 'a') + "\r\n" + line);
    f.scan.Reset(start);
    const Shown shown = Render(f.scan, 0, 8, true, kCp437);
    EXPECT_EQ(shown.text, expected.text);
    EXPECT_EQ(shown.fg, expected.fg);
    EXPECT_EQ(shown.under, expected.under);
    // Less 2 for the CR and LF: the scan stops at the line end wherever the page edge fell.
    EXPECT_EQ(f.scan.Pos(), start + static_cast<FilePos>(line.size()) - 2);
  }
}

TEST(ProgramRow, WidthsAndColumnsCountWhatShows) {
  // The target position is exclusive: in the first case bytes 0 to 6 are the sequence, a and b, so
  // 2 columns. A position inside a sequence counts just the text before it.
  const struct {
    const char* name;
    std::string bytes;
    Charset charset;
    int width;   // ProgramLineWidth, tabs expanded
    FilePos to;  // ProgramColumnsTo this position
    int columns;
  } cases[] = {
      {"sequences take none", "\x1B[31mabc\x1B[0m\r\n", kCp437, 3, 7, 2},
      {"overstrike takes one per letter", "N\bNA\bAM\bME\bE", kCp437, 4, 6, 2},
      {"a tab after a sequence", "\x1B[1ma\tb", kCp437, 9, 6, 8},
      {"wide letters struck over", "字\b字x", kUtf8, 3, 7, 2},
      {"an OSC string", "\x1B]0;title\aab", kCp437, 2, 11, 1},
      {"inside a sequence: none of it", "\x1B[31mab", kCp437, 2, 2, 0},
      {"just after a sequence: what came before it", "a\x1B[31mb", kCp437, 2, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture f(c.bytes);
    EXPECT_EQ(ProgramLineWidth(f.scan, c.charset, true, 1000), c.width);
    // ProgramLineWidth has moved the scanner along the line, so the second count needs it back at
    // the start.
    f.scan.Reset(0);
    EXPECT_EQ(ProgramColumnsTo(f.scan, c.to, c.charset, true, 1000), c.columns);
  }
  // Past the limit the walk gives up, so the result says that the line is wider than 1078, not how
  // wide it is. The bound of 2000 on the position proves that the 5000 letters were not all read.
  ScanFixture wide("\x1B[31m" + std::string(5000, 'w'));
  EXPECT_GT(ProgramLineWidth(wide.scan, kCp437, true, 1078), 1078);
  EXPECT_LT(wide.scan.Pos(), 2000) << "a wide line is not walked to its end";
}

TEST(ProgramOutputChoice, FormattingInTheFirstPage) {
  // Only a complete SGR sequence or a backspace between two characters counts as formatting.
  // Cursor moves and private sequences do not, nor does a sequence that the end of the bytes cuts
  // short.
  const struct {
    const char* what;
    std::string bytes;
    bool formatted;
  } cases[] = {
      {"plain text", "plain\r\n", false},
      {"an SGR sequence", "a \x1B[33mcommit\x1B[m", true},
      {"a reset alone", "\x1B[m", true},
      {"a 256-colour sequence", "\x1B[38;5;208mx", true},
      {"a cursor move only", "\x1B[2J\x1B[H", false},
      {"a private sequence", "\x1B[?25l", false},
      {"an SGR cut by the page's end", "abc\x1B[3", false},
      {"overstrike", "N\bNAME", true},
      {"a backspace at the start", "\bab", false},
      {"a backspace at the end", "ab\b", false},
      {"a backspace before a line end", "a\b\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(HasProgramFormatting(bytes, c.bytes.size()), c.formatted);
    EXPECT_EQ(ChooseProgramOutput(ProgramOutputChoice::kAuto, true, bytes, c.bytes.size()),
              c.formatted)
        << "standard input";
    // With kAuto the bytes matter for standard input alone; kOn and kOff decide without regard to
    // the bytes or where they came from.
    EXPECT_FALSE(ChooseProgramOutput(ProgramOutputChoice::kAuto, false, bytes, c.bytes.size()))
        << "a file named";
    EXPECT_TRUE(ChooseProgramOutput(ProgramOutputChoice::kOn, false, bytes, c.bytes.size()));
    EXPECT_FALSE(ChooseProgramOutput(ProgramOutputChoice::kOff, true, bytes, c.bytes.size()));
  }
  // Letter case is ignored, but the word must match whole: "on " with its trailing blank gives no
  // choice, as does an empty string.
  EXPECT_EQ(ReadProgramOutputChoice("On"), ProgramOutputChoice::kOn);
  EXPECT_EQ(ReadProgramOutputChoice("off"), ProgramOutputChoice::kOff);
  EXPECT_EQ(ReadProgramOutputChoice("AUTO"), ProgramOutputChoice::kAuto);
  for (const char* bad : {"", "yes", "1", "on "}) {
    EXPECT_EQ(ReadProgramOutputChoice(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace fvx
