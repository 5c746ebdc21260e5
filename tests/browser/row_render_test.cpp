// Row texts in text and hex display.
#include <gtest/gtest.h>

#include "browser/row_render.h"
#include "scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;

// Fixes the exact strings the two row renderers return and where they leave the scanner. A
// ScanFixture holds the bytes, mask and row size with the scan at 0, and a test calls Reset where
// it needs another start. Rendering reads through the scanner, so a second call on the same
// fixture draws the next row. Expected strings fill the requested width, trailing blanks included.
TEST(TextRow, ColumnsTabsAndTheEndOfFileMark) {
  struct Case {
    const char* name;
    std::string bytes;
    int col_offset;
    int width;
    bool tabs;
    std::string row;
    FilePos stop;  // the scan position afterwards
  } cases[] = {
      {"plain, stops at the CR", "abc\r\nd", 0, 6, false, "abc   ", 3},
      {"tab at column 1 moves to column 9", "\tx", 0, 10, true, "        x ", 2},
      {"tab unexpanded is a byte", "\tx", 0, 4, false, "\tx  ", 2},
      {"tab at column 300 moves to 305", std::string(299, 'a') + "\tx", 299, 8, true,
       "     x  ", 301},
      {"byte 26 shows as a blank", "a\x1A" "b", 0, 3, false, "a b", 3},
      {"hidden columns are consumed", "abcdef", 2, 3, false, "cde", 5},
      {"offset past the line", "ab", 5, 3, false, "   ", 2},
      {"a tab to the last column", "abcd\tx", 0, 6, true, "abcd  ", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture f(c.bytes);
    EXPECT_EQ(RenderTextRow(f.scan, c.col_offset, c.width, c.tabs), c.row);
    // A row consumes hidden columns as well as drawn ones, but nothing past its width: in
    // "abcd\tx" at width 6 the tab fills columns 5 and 6, so the scan stops at 5 with the x
    // unread.
    EXPECT_EQ(f.scan.Pos(), c.stop);
  }
}

TEST(TextRow, PastTheEndIsBlank) {
  ScanFixture f("ab");
  f.scan.Reset(2);
  EXPECT_EQ(RenderTextRow(f.scan, 0, 4, false), "    ");
}

TEST(HexRow, NarrowAndWideLayouts) {
  ScanFixture narrow("ABCDEFGHIJ", 2, 0xFF, true, 8);
  EXPECT_EQ(RenderHexRow(narrow.scan, 0, 50),
            "00000  41 42 43 44 45 46 47 48  ABCDEFGH          ");
  EXPECT_EQ(narrow.scan.Pos(), 8);
  // The call above left the scan at 8. Two bytes remain, and blanks replace the six missing cells
  // so that the characters still begin 32 columns in.
  EXPECT_EQ(RenderHexRow(narrow.scan, 0, 40),
            "00008  49 4A                    IJ      ");

  ScanFixture wide(std::string(0x123456, 'x') + "0123456789abcdef", 2, 0xFF, true, 16);
  wide.scan.Reset(0x123450);
  EXPECT_EQ(RenderHexRow(wide.scan, 0, 79),
            "123450   78 78 78 78 78 78 30 31 32 33 34 35 36 37 38 39   xxxxxx0123456789    ");
}

TEST(HexRow, DigitsFromTheRawByteCharactersMasked) {
  const std::string bytes = "\xC1\x0D\x1A" "a";
  ScanFixture whole(bytes, 2, 0xFF, true, 8);
  EXPECT_EQ(RenderHexRow(whole.scan, 0, 40),
            "00000  C1 0D 1A 61              \xC1\x0D\x1A" "a    ");
  ScanFixture stripped(bytes, 2, 0x7F, true, 8);
  EXPECT_EQ(RenderHexRow(stripped.scan, 0, 40),
            "00000  C1 0D 1A 61              A..a    ");
}

TEST(HexRow, HorizontalScroll) {
  const std::string bytes(16, 'z');
  struct Case {
    int col_offset;
    int width;
    std::string row;
  } cases[] = {
      {3, 10, "000   7A 7"},
      {74, 79, "z" + std::string(78, ' ')},
      {75, 79, std::string(79, ' ')},  // past the row's 75 columns
      {60, 50, std::string(50, ' ')},  // past the window's width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col_offset);
    ScanFixture f(bytes, 2, 0xFF, true, 16);
    // Offset 3 at width 10 shows columns 3 to 12, so the row is not cut at the width first; yet
    // offset 60 at width 50 must be blank, although the 75-column row has characters there.
    EXPECT_EQ(RenderHexRow(f.scan, c.col_offset, c.width), c.row);
  }
}

}  // namespace
}  // namespace fvx
