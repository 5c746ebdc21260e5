// Search on a Browser: where it starts (the view, the whole file, the
// repeat), the view after a hit (top row, line number, sideways scroll,
// found colours), the view after a miss, the prompts and the busy note.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

constexpr Attr kTextAttr = 0x10;
constexpr Attr kFrameAttr = 0x12;   // the frame pair: cut marks
constexpr Rect kShellArea{1, 3, 79, 24};  // as the fixture's
constexpr Attr kFoundAttr = 0x15;
constexpr Attr kHitAttr = 0x51;  // the hit's own cells: found, swapped

// One call of the prompt hook, with the arguments as the browser passed them, so that a test can
// check which prompts came, in what order and with which limits.
struct Asked {
  std::uint16_t id;
  std::string prompt;
  bool upper;
  bool trim;
  int max_length;
  std::string shown;  // the default the prompt was given
};

class SearchTest : public BrowserTest {
 protected:
  // The prompts answer `text` and `options`; `accept` false is Esc at the
  // prompt of that id (and the hook scribbles on the text first).
  void Answer(std::string text, std::string options, std::uint16_t refuse = 0) {
    text_ = std::move(text);
    options_ = std::move(options);
    B().SetPromptHook([this, refuse](std::uint16_t id, const std::string& prompt, bool upper,
                                     bool trim, int max_length, std::string& answer) {
      // Logged before `answer` is written: on entry it still holds the default offered to the
      // user, and that is what `shown` must keep.
      asked_.push_back({id, prompt, upper, trim, max_length, answer});
      // With `refuse` left at 0 both prompts are accepted, which relies on no prompt id being 0.
      if (id == refuse) {
        answer = "typed then Esc";
        return false;
      }
      answer = id == prompt_id::kOptions ? options_ : text_;
      return true;
    });
  }
  // Make the view's top line `line` and scroll `columns` to the right.
  void Place(LineNumber line, int columns = 0) {
    B().GoToLine(line);
    if (columns > 0) B().ScrollRight(columns);
  }

  // Whether row i is drawn as the found row: FoundColors, the hit's own
  // cells swapped, and some cell not in the hit.
  // The cut marks of a row, in the frame's colours, stand over its first
  // and last columns.
  bool FoundRow(int i) const {
    bool plain = false;
    const Rect area = browser_->TextRect();
    const int width = area.x2 - area.x1 + 1;
    for (int col = 1; col <= width; ++col) {
      const Attr attr = TextAttr(i, col);
      if (attr == kFrameAttr && (col == 1 || col == width)) continue;
      if (attr != kFoundAttr && attr != kHitAttr) return false;
      plain = plain || attr == kFoundAttr;
    }
    return plain;
  }

  std::string text_;
  std::string options_;
  std::vector<Asked> asked_;
};

// "find\r\n" "x\r\n" three times over: lines 1, 3 and 5 hold the text, at
// positions 0, 9 and 18.
const std::string kThreeFinds = "find\r\nx\r\nfind\r\nx\r\nfind\r\n";

// One search and the view expected after it. The cases fill the fields by position, so a new field
// belongs at the end; a case that stops early gets the defaults, such as a col_offset of 0.
struct ViewCase {
  const char* what;
  std::string bytes;
  std::string text;
  std::string options;
  bool prompts = true;
  LineNumber from_line = 1;
  int from_column = 0;
  bool hex = false;
  Rect area = kShellArea;
  FilePos top_pos = 0;
  LineNumber top_line = 1;
  int col_offset = 0;
};

TEST_F(SearchTest, TheHitBecomesTheTopRow) {
  const std::string long_line = std::string(200, 'x') + "needle\r\n";
  const ViewCase cases[] = {
      {"from the view: the second row on", kThreeFinds, "find", "", true, 1, 0, false,
       kShellArea, 9, 3},
      {"a repeat does not find the top row again", kThreeFinds, "find", "", false, 3, 0, false,
       kShellArea, 18, 5},
      {"G: from the start of the file", kThreeFinds, "find", "G", true, 5, 0, false,
       kShellArea, 0, 1},
      {"G without prompts searches from the view", kThreeFinds, "find", "G", false, 1, 0, false,
       kShellArea, 9, 3},
      {"backward from the top row's first byte", kThreeFinds, "find", "B", true, 5, 0, false,
       kShellArea, 9, 3},
      {"G and B: from the end", kThreeFinds, "find", "gb", true, 1, 0, false,
       kShellArea, 18, 5},
      {"G and B: a last line without a line end", "a\r\nbc", "c", "GB", true, 1, 0, false,
       kShellArea, 3, 2},
      {"G and B: a one-byte last line", "a\r\nb", "b", "GB", true, 1, 0, false,
       kShellArea, 3, 2},
      {"G and B: a hit on the line end the file ends with", "a\r\nb\r\n", "\r\n", "GB", true,
       1, 0, false, kShellArea, 3, 2},
      {"a one-byte hit at a line start", "ab\r\ncd\r\n", "c", "G", true, 1, 0, false,
       kShellArea, 4, 2},
      {"a near miss: 'aab' in 'waaab'", "x\r\nwaaab\r\n", "aab", "", true, 1, 0, false,
       kShellArea, 3, 2},
      {"options in any case and order, blanks ignored", kThreeFinds, "FIND", " u G", true, 5, 0,
       false, kShellArea, 0, 1},
      {"hex: a hit at 0x25 on 16-byte rows", std::string(0x25, '.') + "XY" + std::string(0x40, '.'),
       "XY", "G", true, 1, 0, true, kShellArea, 0x20, 3},
      {"hex: a whole-file backward search sees the last row", std::string(0x2A, '.') + "XY....",
       "XY", "GB", true, 1, 0, true, kShellArea, 0x20, 3},
      {"a hit beyond the right edge ends at the last column", long_line, "needle", "G", true, 1, 0,
       false, kShellArea, 0, 1, 206 - 79},
      {"a hit left of the view starts at the first column", "0123456789needle\r\n", "needle", "G",
       true, 1, 500, false, kShellArea, 0, 1, 10},
      {"a hit in view keeps the offset", "0123456789needle\r\n", "needle", "G", true, 1, 5, false,
       kShellArea, 0, 1, 5},
      {"the offset stays within 999", std::string(2000, 'x') + "needle", "needle", "G", true, 1, 0,
       false, kShellArea, 0, 1, 999},
      {"hex: a window narrower than the row shows its end", std::string(0x25, '.') + "XY",
       "XY", "G", true, 1, 0, true, Rect{1, 3, 30, 24}, 0x20, 5, 40 - 30},
      {"hex: a row pushed off the right returns to column 1", std::string(0x25, '.') + "XY",
       "XY", "G", true, 1, 10, true, kShellArea, 0x20, 3, 0},
      {"hex: a row that fits keeps the offset", std::string(0x25, '.') + "XY",
       "XY", "G", true, 1, 4, true, kShellArea, 0x20, 3, 4},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    browser_.reset();
    dos_.reset();
    session_.reset();
    reports_.clear();
    Start(c.area);
    View(c.bytes);
    if (c.hex) B().ToggleHex();
    Place(c.from_line, c.from_column);
    Answer(c.text, c.options);
    if (!c.prompts) {
      B().State().search_text = c.text;
      B().State().search_options = c.options;
    }
    B().Search(c.prompts);
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
    EXPECT_EQ(B().TopPos(), c.top_pos);
    EXPECT_EQ(B().TopLine(), c.top_line);
    EXPECT_EQ(F().found_pos, c.top_pos);
    EXPECT_EQ(B().ColOffset(), c.col_offset);
    EXPECT_TRUE(FoundRow(1)) << "the found row is drawn in FoundColors";
    // Column 2: the first may hold a cut mark in the frame's colours.
    EXPECT_EQ(TextAttr(2, 2), kTextAttr);
  }
}

TEST_F(SearchTest, AMissRestoresTheViewBeforeItIsReported) {
  Start();
  View(kThreeFinds);
  Answer("find", "");
  B().Search(true);  // a hit at line 3, drawn in FoundColors
  ASSERT_TRUE(FoundRow(1));
  B().ScrollRight(3);
  struct Seen {
    FilePos top;
    std::string row;
    Attr attr;
    std::uint8_t busy;
  } seen{};
  B().SetErrorHandler([&](int unit, StatusCode& code, const std::string& message) {
    reports_.push_back({unit, code, message});
    seen = {B().TopPos(), TextRowTrimmed(1), TextAttr(1, 2), B().Busy()};
  });
  Answer("absent", "GB");  // moves to the end first, then finds nothing
  B().Search(true);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].unit, 9);
  EXPECT_EQ(reports_[0].code, 27100);
  EXPECT_EQ(reports_[0].message, "Search string not found");
  EXPECT_EQ(B().Status(), 0) << "the status is cleared by its report";
  EXPECT_EQ(seen.top, 9) << "the view is back before the message";
  EXPECT_EQ(seen.row, "\xAE") << "and redrawn: 'find' scrolled by 3, its 'd' under the cut mark";
  EXPECT_EQ(seen.attr, kTextAttr) << "no found row any more";
  EXPECT_EQ(seen.busy, 0);
  EXPECT_EQ(B().TopLine(), 3);
  EXPECT_EQ(B().ColOffset(), 3);
  EXPECT_EQ(F().found_pos, -1);
}

TEST_F(SearchTest, TheFoundRowKeepsItsColoursUntilTheModeOrFileChanges) {
  Start();
  View(kThreeFinds);
  Answer("find", "G");
  B().Search(true);
  B().ScrollDownOne();
  B().ScrollUpOne();
  EXPECT_TRUE(FoundRow(1)) << "scrolling keeps it";
  B().ToggleHex();
  B().ToggleHex();
  EXPECT_EQ(F().found_pos, -1) << "a mode switch clears it";
  EXPECT_EQ(TextAttr(1), kTextAttr);
  B().Search(true);
  View("other\r\nfind\r\n", "OTHER.TXT");
  EXPECT_EQ(F().found_pos, -1) << "another file clears it";
  EXPECT_EQ(B().State().search_text, "find") << "the text survives for the next file";
}

TEST_F(SearchTest, PromptsOfferTheLastAnswersAndEscChangesNothing) {
  Start();
  View(kThreeFinds);
  Answer("find", "u");
  B().Search(true);
  ASSERT_EQ(asked_.size(), 2u);
  const Asked expected[] = {
      {prompt_id::kSearchFor, "Search for: ", false, false, 30, ""},
      {prompt_id::kOptions, "Options: ", false, false, 5, ""},
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asked_[i].id, expected[i].id);
    EXPECT_EQ(asked_[i].prompt, expected[i].prompt);
    EXPECT_EQ(asked_[i].upper, expected[i].upper);
    EXPECT_EQ(asked_[i].trim, expected[i].trim);
    EXPECT_EQ(asked_[i].max_length, expected[i].max_length);
  }
  ASSERT_EQ(B().TopLine(), 3);

  // Esc at either prompt: no search, the last answers stay.
  for (const std::uint16_t refused : {prompt_id::kSearchFor, prompt_id::kOptions}) {
    SCOPED_TRACE(refused);
    // Drops the earlier prompts, so that front() and the count belong to this round alone.
    asked_.clear();
    Answer("x", "g", refused);
    B().Search(true);
    EXPECT_EQ(asked_.front().shown, "find") << "the last text is the default";
    // Esc at the text ends the search after one prompt; Esc at the options comes after both.
    EXPECT_EQ(asked_.size(), refused == prompt_id::kSearchFor ? 1u : 2u);
    if (asked_.size() == 2) {
      EXPECT_EQ(asked_[1].shown, "u");
    }
    // When the options are refused, the text "x" had already been accepted, yet it must not
    // replace "find": the two answers are kept together or not at all.
    EXPECT_EQ(B().State().search_text, "find");
    EXPECT_EQ(B().State().search_options, "u");
    EXPECT_EQ(B().TopLine(), 3);
    EXPECT_EQ(F().found_pos, 9);
    EXPECT_TRUE(reports_.empty());
  }

  // An empty text ends the search before the options, with or without
  // prompts; a text longer than 30 is cut.
  asked_.clear();
  Answer("", "g");
  B().Search(true);
  EXPECT_EQ(asked_.size(), 1u);
  B().Search(false);
  EXPECT_EQ(B().TopLine(), 3);
  EXPECT_TRUE(reports_.empty());
  // The hook ignores max_length and returns all 40 letters, so the cut to 30 is the browser's own.
  Answer(std::string(40, 'z'), "");
  B().Search(true);
  EXPECT_EQ(B().State().search_text, std::string(30, 'z'));
}

TEST_F(SearchTest, TheBusyNoteShowsAtOnceAndLeavesAtTheEnd) {
  Start();
  View(NumberedLines(3000) + "last words\r\n");
  // A status hook that draws as the shell's does; at each call, what the
  // terminal was last sent on row 1.
  std::vector<std::uint8_t> busy;
  std::vector<std::u8string> sent;
  B().SetStatusHook([&](Browser& b) {
    busy.push_back(b.Busy());
    // Read before this call draws, so each entry shows what earlier calls got through to the
    // terminal. The last entry, taken when busy is back to 0, must therefore still hold the note.
    sent.push_back(session_->Console().RowText(1));
    WriteAt(b.Busy() != 0 ? "Working...please wait..." : "status", 1, 1, 0x07);
  });
  Answer("last words", "");
  B().Search(true);
  ASSERT_GE(busy.size(), 2u);
  EXPECT_EQ(busy.front(), 255) << "shown before the scan reads a page";
  EXPECT_EQ(busy.back(), 0);
  EXPECT_TRUE(sent.back().starts_with(u8"Working...please wait..."))
      << "the note went to the terminal while the search ran";
  EXPECT_EQ(B().TopLine(), 3001);
}

TEST_F(SearchTest, AFileThatShrankUnderTheSearchEndsItAndIsShownAsItIsNow) {
  Start();
  View(NumberedLines(1500), "SHRINK.TXT");
  std::filesystem::resize_file(dir_ / "SHRINK.TXT", 100);
  Answer("absent", "");
  B().Search(true);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].message, "File changed: it is now 100 bytes");
  EXPECT_EQ(B().Status(), 0);
  EXPECT_EQ(B().LastPos(), 99);
  EXPECT_EQ(B().State().recovery_depth, 0);
  EXPECT_EQ(B().Busy(), 0);
}

}  // namespace
}  // namespace fvx::browser_test
