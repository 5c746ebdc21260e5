// UTF-8 rows in screen columns, line widths, and sequences across a page
// edge, through a scanner over bytes in memory.
#include <gtest/gtest.h>

#include "browser/row_render.h"
#include "browser/utf8_text.h"
#include "scan_fixture.h"
#include "tests/support/scripted_session.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;
using test::Utf8;

// Draws lines of UTF-8 bytes into a row of cells and compares the text with what a screen of that
// width should show, then checks where the scanner stopped. Render is the shared path: it runs
// RenderUtf8TextRow from the scanner's current position and turns the cells back into a string. It
// moves the scanner, so a second reading of the same line needs a Reset first. Line widths are
// measured separately with Utf8LineWidth.
std::string Render(Scanner& scan, int col_offset, int width, bool tabs) {
  // Cells that are not blank, so that a column left out shows.
  std::vector<Cell> cells(static_cast<std::size_t>(width), CharCell(U'#'));
  RenderUtf8TextRow(scan, col_offset, cells, tabs, 0x07);
  return Utf8(CellsText(cells.data(), width));
}

// Offsets and widths count columns, while `stop` counts bytes. With offset 1 and width 4 the
// window covers columns 1 to 4 of three wide characters: the right half of the first shows as a
// blank, the second is whole, and the left half of the third is a blank again. The scan still
// passes all 9 bytes.
TEST(Utf8Row, CharactersInScreenColumns) {
  struct Case {
    const char* name;
    std::string bytes;
    int col_offset;
    int width;
    bool tabs;
    std::string shown;
    FilePos stop;  // the scan position afterwards
  } cases[] = {
      {"ASCII, stops at the CR", "abc\r\nd", 0, 6, false, "abc   ", 3},
      {"Latin: one column per letter", "café\r\n", 0, 6, false, "café  ", 5},
      {"CJK: two columns each", "日本語", 0, 6, false, "日本語", 9},
      {"a combining mark on the letter before it", "e\xCC\x81" "a", 0, 3, false,
       "e\xCC\x81" "a ", 4},
      {"marks after the last column go with it", "ae\xCC\x81z", 0, 2, false, "ae\xCC\x81", 4},
      {"an invalid byte is its code page 437 glyph", "a\x82" "b", 0, 3, false, "aéb", 3},
      {"a cut sequence: each byte its glyph", "\xE6\x97" "a", 0, 3, false, "µùa", 3},
      {"a sequence cut by the file's end", "ab\xE6\x97", 0, 4, false, "abµù", 4},
      {"an overlong form is invalid bytes", "\xC0\xAF", 0, 2, false, "└»", 2},
      {"a C1 control shows as U+FFFD", "a\xC2\x85" "b", 0, 3, false, "a\uFFFDb", 4},
      {"byte 26 shows as a blank", "a\x1A日", 0, 4, false, "a 日", 5},
      {"a tab after a wide character", "日\tx", 0, 10, true, "日      x ", 5},
      {"an unexpanded tab is its glyph", "日\tx", 0, 4, false, "日○x", 5},
      {"ColOffset inside a wide character", "日本語", 1, 4, false, " 本 ", 9},
      {"the right edge of a line of wide characters", "日本語", 0, 5, false, "日本 ", 9},
      {"ColOffset counts columns, not bytes", "日本語x", 6, 2, false, "x ", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture f(c.bytes);
    EXPECT_EQ(Render(f.scan, c.col_offset, c.width, c.tabs), c.shown);
    EXPECT_EQ(f.scan.Pos(), c.stop);
  }
}

TEST(Utf8Row, WithBit7StrippedEveryByteIsASCII) {
  // The mask 0x7F turns 0xC3 into 0x43, 'C', and 0xA9 into 0x29, ')', so no sequence is left to
  // decode.
  ScanFixture f("caf\xC3\xA9", 4, 0x7F);
  EXPECT_EQ(Render(f.scan, 0, 6, false), "cafC) ");
}

TEST(Utf8Row, UnixLineEndsEndTheRow) {
  ScanFixture f("日本\r\nx", 4, 0xFF, false, 16, LineEndStyle::kUnix);
  EXPECT_EQ(Render(f.scan, 0, 4, false), "日本");
  EXPECT_EQ(f.scan.Pos(), 6) << "stopped at the CR that belongs to the line end";
}

// The same line drawn inside a page and across a page edge, the edge at
// every byte of a three-byte and a four-byte character.
TEST(Utf8Row, APageEdgeInsideASequenceChangesNothing) {
  const std::string line = "x日本\xF0\x9F\x98\x80y\r\n";
  ScanFixture inside(line);
  const std::string expected = Render(inside.scan, 0, 10, true);
  // Checked against a literal first, so that the two drawings cannot agree on the same wrong row.
  ASSERT_EQ(expected, "x日本\xF0\x9F\x98\x80y  ");
  // The characters take bytes 1-3, 4-6 and 7-10 of the line, so edges after 2 to 11 bytes cover
  // each split inside them and each border behind them.
  for (int before_edge = 2; before_edge <= 11; ++before_edge) {
    SCOPED_TRACE(before_edge);
    // The line starts `before_edge` bytes before the end of the first page.
    const int start = static_cast<int>(kPageSize) - before_edge;
    // The filler is start - 2 letters and a two-byte line end, which puts the line at exactly
    // `start`.
    ScanFixture across(std::string(static_cast<std::size_t>(start - 2), 'a') + "\r\n" + line);
    across.scan.Reset(start);
    EXPECT_EQ(Render(across.scan, 0, 10, true), expected);
    EXPECT_EQ(across.scan.Pos(), start + static_cast<FilePos>(line.size()) - 2);
    // Render left the scanner at the CR, from where the width would be 0. From the start it is 1 +
    // 2 + 2 + 2 + 1 = 8.
    across.scan.Reset(start);
    EXPECT_EQ(Utf8LineWidth(across.scan, true), 8);
  }
}

// The two wide characters take 4 columns. An expanded tab then reaches column 8 and the x makes 9;
// an unexpanded one gives 4 + 1 + 1 = 6.
TEST(Utf8Row, LineWidthInColumns) {
  struct Case {
    const char* name;
    std::string bytes;
    bool tabs;
    int width;
  } cases[] = {
      {"wide characters and a tab", "日本\tx\r\n", true, 9},
      {"an unexpanded tab is one column", "日本\tx", false, 6},
      {"combining marks take none", "e\xCC\x81" "e\xCC\x81", false, 2},
      {"invalid bytes one each", "\xFF\xFE\xE6\x97", false, 4},
      {"empty line", "\r\nabc", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture f(c.bytes);
    EXPECT_EQ(Utf8LineWidth(f.scan, c.tabs), c.width);
  }
}

}  // namespace
}  // namespace fvx
