// Laying characters out in screen columns, and what a row of cells shows
// when one half of a wide character has been written over.
#include "toolkit/cell_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_session.h"

namespace fvx {
namespace {

using test::Utf8;

// Put the characters of UTF-8 `text`: ASCII as code page 437 glyphs,
// others as characters, '\t' as a tab to the next stop of 8.
std::string Layout(const std::u32string& text, int hidden, int width) {
  // Cells that are not blank, so that a column left out shows.
  std::vector<Cell> cells(static_cast<std::size_t>(width), CharCell(U'#'));
  CellLine line(cells, hidden);
  for (char32_t ch : text) {
    if (line.Full()) break;
    if (ch == U'\t') {
      line.SkipTo((line.Column() + 7) / 8 * 8 + 1);
    } else if (ch < 0x80) {
      line.PutGlyph(static_cast<std::uint8_t>(ch));
    } else {
      line.PutChar(ch);
    }
  }
  line.Finish();
  return Utf8(CellsText(cells.data(), width));
}

TEST(CellLine, ColumnsOfEachKindAndTheEdges) {
  struct Case {
    const char* what;
    std::u32string text;
    int hidden;
    int width;
    std::string shown;
  } cases[] = {
      {"narrow characters", U"café", 0, 6, "café  "},
      {"a wide character takes two columns", U"日本x", 0, 6, "日本x " },
      {"a wide character cut by the right edge is a blank", U"ab日", 0, 3, "ab "},
      {"a wide character cut by the left edge is a blank", U"日本", 1, 3, " 本"},
      {"hidden columns are consumed by width", U"日本語", 2, 4, "本語"},
      {"a combining mark goes on the character before it", U"e\u0301a", 0, 3, "e\u0301a "},
      {"marks on a wide character", U"日\u3099x", 0, 3, "日\u3099x"},
      {"a mark with nothing before it is dropped", U"\u0301ab", 0, 3, "ab "},
      {"a mark after a cut wide character is dropped", U"a日\u0301", 0, 2, "a "},
      {"a mark on a hidden character is dropped", U"e\u0301x", 1, 2, "x "},
      {"format characters take nothing", U"a\u200Bb", 0, 3, "ab "},
      {"C1 controls show as the replacement character", U"a\u0085b", 0, 3, "a\uFFFDb"},
      {"a tab after a wide character", U"日\tx", 0, 10, "日      x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Layout(c.text, c.hidden, c.width), c.shown);
  }
}

TEST(CellLine, AMarkAfterTheLastColumnStillGoesOnItsCharacter) {
  std::vector<Cell> cells(2);
  CellLine line(cells, 0);
  line.PutGlyph('a');
  line.PutGlyph('e');
  ASSERT_TRUE(line.Full());
  line.PutChar(U'\u0301');
  line.Finish();
  EXPECT_EQ(Utf8(CellsText(cells.data(), 2)), "ae\u0301");
}

TEST(CellsText, AHalfLeftAloneShowsAsABlank) {
  const Cell left = CharCell(U'日', 0x07, CellPart::kWideLeft);
  const Cell right = CharCell(U'日', 0x07, CellPart::kWideRight);
  const Cell x = CharCell(U'x');
  struct Case {
    const char* what;
    std::vector<Cell> row;
    std::string shown;
  } cases[] = {
      {"whole", {left, right, x}, "日x"},
      {"right half written over", {left, x, x}, " xx"},
      {"left half written over", {x, right, x}, "x x"},
      {"left half at the row's end", {x, x, left}, "xx "},
      {"two wide characters", {left, right, left, right}, "日日"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8(CellsText(c.row.data(), static_cast<int>(c.row.size()))), c.shown);
  }
}

}  // namespace
}  // namespace fvx
