// Each file's character set on the Browser: the choice at OpenFile, the
// switch, and the columns that sideways movement counts in UTF-8 text.
#include <gtest/gtest.h>

#include "browser_fixture.h"
#include "tests/support/scripted_session.h"

namespace fvx::browser_test {
namespace {

// Checks which character set a Browser gives a file and what that set does to drawing, sideways
// movement and search. The tests share one path: fix a CharsetChoice, open bytes with View, then
// read FileCharset, the rows from Shown, ColOffset or TopLine. The choice has to be set before
// View, because opening the file is what settles its set; ToggleCharset then changes the set of
// the file already open.
constexpr Charset kCp437 = Charset::kCp437;
constexpr Charset kUtf8 = Charset::kUtf8;

TEST(CharsetChoice, ReadFromItsWords) {
  EXPECT_EQ(ReadCharsetChoice("cp437"), CharsetChoice::kCp437);
  EXPECT_EQ(ReadCharsetChoice("UTF-8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ReadCharsetChoice("utf8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ReadCharsetChoice("Auto"), CharsetChoice::kAuto);
  // Only whole words count: the bare number and "utf-8 " with its trailing space are refused, and
  // so is the empty string, which does not fall back to kAuto.
  for (const char* bad : {"", "latin1", "utf-16", "437", "utf-8 "}) {
    EXPECT_EQ(ReadCharsetChoice(bad), std::nullopt) << bad;
  }
}

class CharsetTest : public BrowserTest {
 protected:
  // The base SetUp runs before Start, and Start before any test body, since the tests use B() at
  // once.
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
  }
};

TEST_F(CharsetTest, OpenFileChoosesByTheFirstPage) {
  // One byte short of a page, so a C3 appended to it is the first page's last byte and its A9
  // opens the next page. In the file-end case, 2 + (kPageSize - 3) + 1 bytes fill exactly one
  // page, and nothing follows to complete the last C3.
  const std::string page_less_one(kPageSize - 1, 'a');
  const struct {
    const char* what;
    CharsetChoice choice;
    std::string bytes;
    Charset charset;
  } cases[] = {
      {"ASCII only", CharsetChoice::kAuto, "plain\r\n", kCp437},
      {"UTF-8 accents", CharsetChoice::kAuto, "caf\xC3\xA9\r\n", kUtf8},
      {"code page 437 accents", CharsetChoice::kAuto, "caf\x82\r\n", kCp437},
      {"UTF-8 with one invalid byte", CharsetChoice::kAuto, "caf\xC3\xA9 \xFF\r\n", kCp437},
      {"a sequence cut by the first page's end", CharsetChoice::kAuto,
       page_less_one + "\xC3\xA9 more", kUtf8},
      {"the same sequence cut by the file's end", CharsetChoice::kAuto,
       "\xC3\xA9" + page_less_one.substr(2) + "\xC3", kCp437},
      {"invalid bytes after the first page do not count", CharsetChoice::kAuto,
       "\xC3\xA9" + std::string(5000, 'x') + "\xFF", kUtf8},
      {"fixed code page 437", CharsetChoice::kCp437, "caf\xC3\xA9\r\n", kCp437},
      {"fixed UTF-8", CharsetChoice::kUtf8, "plain\r\n", kUtf8},
      // In a UTF-8 locale only an invalid sequence in the first page says
      // code page 437.
      {"UTF-8 locale: ASCII only", CharsetChoice::kAutoUtf8Locale, "plain\r\n", kUtf8},
      {"UTF-8 locale: the first accent after the first page", CharsetChoice::kAutoUtf8Locale,
       std::string(5000, 'x') + "caf\xC3\xA9\n", kUtf8},
      {"UTF-8 locale: UTF-8 accents", CharsetChoice::kAutoUtf8Locale, "caf\xC3\xA9\n", kUtf8},
      {"UTF-8 locale: code page 437 accents", CharsetChoice::kAutoUtf8Locale, "caf\x82\r\n",
       kCp437},
      {"UTF-8 locale: an overlong form", CharsetChoice::kAutoUtf8Locale, "a\xC0\xAF", kCp437},
      {"UTF-8 locale: a sequence cut by the first page's end", CharsetChoice::kAutoUtf8Locale,
       page_less_one + "\xE6\x97\xA5", kUtf8},
      {"UTF-8 locale: a sequence cut by the file's end", CharsetChoice::kAutoUtf8Locale,
       "ab\xE6\x97", kCp437},
      {"UTF-8 locale: an invalid byte after the first page", CharsetChoice::kAutoUtf8Locale,
       std::string(5000, 'x') + "\xFF", kUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One browser serves all the cases, so each sets its own choice before its file is opened.
    B().SetCharsetChoice(c.choice);
    View(c.bytes);
    EXPECT_EQ(B().FileCharset(), c.charset);
  }
}

// Only the drawing changes: the top line, ColOffset and the markers stay.
TEST_F(CharsetTest, TheSwitchRedrawsTheSameLinesInTheOtherSet) {
  // Fixed, because kAuto would find the valid UTF-8 in the first page and open the file in that
  // set.
  B().SetCharsetChoice(CharsetChoice::kCp437);
  View(NumberedLines(30) + "caf\xC3\xA9 日本\r\n" + NumberedLines(30));
  B().GoToLine(31);
  B().ToggleMarker(1);
  // One character per byte: the two bytes of é draw as ├⌐ and the six of 日本 as µùÑµ£¼. The marker
  // digit hides the c.
  EXPECT_EQ(Shown(1), "1af├⌐ µùÑµ£¼");
  B().ToggleCharset();
  EXPECT_EQ(B().FileCharset(), kUtf8);
  EXPECT_EQ(B().TopLine(), 31);
  EXPECT_EQ(Shown(1), "1afé 日本") << "the marker digit covers the first column";
  EXPECT_EQ(Shown(2), "line 1");
  B().ToggleCharset();
  EXPECT_EQ(Shown(1), "1af├⌐ µùÑµ£¼");
}

TEST_F(CharsetTest, SidewaysMovementCountsScreenColumns) {
  // 100 kanji (200 columns, 300 bytes), then a word.
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "日";
  View(wide + "END\r\n");
  ASSERT_EQ(B().FileCharset(), kUtf8);
  B().RightEdge();
  // 200 columns of kanji and 3 of END make 203; with 79 on screen the offset is 124.
  EXPECT_EQ(B().ColOffset(), 203 - 79) << "the line's end is the last column";
  std::string tail;
  for (int i = 0; i < 37; ++i) tail += "日";
  // Column 124 is the left half of a kanji. The mark takes it, its right half stays blank, and 2 +
  // 37 * 2 + 3 fills the 79 columns.
  EXPECT_EQ(Shown(1), "« " + tail + "END")
      << "the cut mark covers the left half of the first character shown";
  B().LeftEdge();
  B().ScrollRight(1);
  // The substr counts bytes: two for the mark and three for 日.
  EXPECT_EQ(Shown(1).substr(0, 5), "«日") << "half a character at the left edge, under the mark";

  // Back to column 0 first, so that END is off screen and the search itself has to scroll.
  B().LeftEdge();
  Find("END", "G");
  EXPECT_EQ(B().ColOffset(), 203 - 79) << "the hit scrolled in by columns";
  EXPECT_EQ(Shown(1).substr(Shown(1).size() - 3), "END");

  B().ToggleCharset();
  B().LeftEdge();
  B().RightEdge();
  // 300 kanji bytes and 3 letters make 303 columns, so the offset is 224.
  EXPECT_EQ(B().ColOffset(), 303 - 79) << "code page 437: one column per byte";

  // A line wider than can be scrolled to: the edge stops at column 999.
  std::string longer;
  // 6000 columns, whose own right edge would be at 5921, well past the limit.
  for (int i = 0; i < 3000; ++i) longer += "日";
  B().SetCharsetChoice(CharsetChoice::kUtf8);
  View(longer + "\r\n", "LONGER.TXT");
  B().RightEdge();
  EXPECT_EQ(B().ColOffset(), Browser::kMaxColumn);
  EXPECT_EQ(Shown(1).substr(0, 5), "«日") << "column 1000 is the right half of the 500th";
}

TEST_F(CharsetTest, CaseFoldsOnlyAsciiLettersInUtf8) {
  const struct {
    const char* what;
    Charset charset;
    std::string line;
    std::string pattern;
    bool found;
  } cases[] = {
      {"UTF-8: ASCII letters fold", kUtf8, "cafä", "CAFä", true},
      {"UTF-8: other letters do not", kUtf8, "cafä", "cafÄ", false},
      // ä is C3 A4 and å C3 A5; code page 437 folds A4 (ñ) to A5 (Ñ).
      {"UTF-8: no match through the code page 437 case map", kUtf8, "cafå", "cafä", false},
      {"code page 437: its own letters fold", kCp437, "caf\x84", "CAF\x8E", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    B().SetCharsetChoice(c.charset == kUtf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437);
    View("top\r\n" + c.line + "\r\n");
    // A case that finds nothing leaves a report behind, which would make the next case look like a
    // miss.
    reports_.clear();
    Find(c.pattern, "GU");
    // A miss shows only as a report, so an empty list stands for a hit.
    EXPECT_EQ(reports_.empty(), c.found);
    if (c.found) {
      EXPECT_EQ(B().TopLine(), 2);
    }
  }
}

}  // namespace
}  // namespace fvx::browser_test
