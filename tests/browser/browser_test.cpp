// The Browser window over real files: creation, opening, rows on the screen
// and their attributes, line numbers and the read-error recovery.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>

#include <functional>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

using Creation = BrowserTest;

// The session and the drive are set up by hand, since Start would already create a browser and
// assert that it exists. The page count is the budget divided by kPageCost, rounded down: 10 pages
// and 5 bytes give 10, and one byte short of two pages gives none at all.
TEST_F(Creation, TheBudgetSizesTheCacheAndTwoPagesAreTheLeast) {
  session_.emplace(25);
  dos_ = std::make_unique<DosSession>("C=" + dir_.string(), 0);
  const struct {
    std::int32_t budget;
    int pages;  // 0: creation fails
  } cases[] = {{2 * kPageCost - 1, 0}, {-5, 0}, {2 * kPageCost, 2}, {10 * kPageCost + 5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    // The startup status is shared by all creations, so it is cleared first; otherwise the second
    // failing case could pass on the value left by the first.
    StartupStatus() = 0;
    auto browser = Browser::CreateBrowser(kShellArea, TestColors(), 0, c.budget);
    if (c.pages == 0) {
      EXPECT_EQ(browser, nullptr);
      EXPECT_EQ(StartupStatus(), status::kNoMemory);
    } else {
      ASSERT_NE(browser, nullptr);
      EXPECT_EQ(browser->PageCount(), c.pages);
      EXPECT_EQ(browser->BrowseOptions(), 0x000A);
    }
  }
}

using Opening = BrowserTest;

// The failing opens come first, so the last case also shows that a good open works after them and
// brings no report. TakeStatus is read after each open, and the reports are emptied before it, to
// tie both to a single file.
TEST_F(Opening, StatusesOfAFailedOrEmptyOpenStay) {
  Start();
  Write("EMPTY.TXT", "");
  Write("ONE.TXT", "x");
  const struct {
    const char* name;
    StatusCode status;
    const char* message;  // nullptr: no report
  } cases[] = {
      {"C:\\MISSING.TXT", 2, "Unable to open file"},
      {"C:\\EMPTY.TXT", status::kFileEmpty, "File is empty"},
      {"c:\\one.txt", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports_.clear();
    B().OpenFile(c.name);
    EXPECT_EQ(B().TakeStatus(), c.status);
    if (c.message == nullptr) {
      EXPECT_TRUE(reports_.empty());
    } else {
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0].unit, 9);
      EXPECT_EQ(reports_[0].message, c.message);
    }
  }
  // The name was given in lower case and is kept in upper case.
  EXPECT_EQ(B().FileName(), "C:\\ONE.TXT");
  // LastPos is the position of the last byte, not the size, so a file of one byte gives 0.
  EXPECT_EQ(B().LastPos(), 0);
  EXPECT_EQ(B().TopLine(), 1);
}

TEST_F(Opening, AFileOfAnySizeOpens) {
  Start();
  Write("HUGE.BIN", "");
  // The sizes lie around the limits of 32-bit numbers. Cut to 32 bits, 2^31 would turn negative,
  // 2^32 would look like an empty file, and 2^33 + 5 like one of 5 bytes.
  for (const std::int64_t size : {(std::int64_t{1} << 31) - 1, std::int64_t{1} << 31,
                                  std::int64_t{1} << 32, (std::int64_t{1} << 33) + 5}) {
    SCOPED_TRACE(size);
    std::filesystem::resize_file(dir_ / "HUGE.BIN", static_cast<std::uintmax_t>(size));  // sparse
    reports_.clear();
    B().OpenFile("C:\\HUGE.BIN");
    EXPECT_EQ(B().TakeStatus(), 0);
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(B().State().file.IsOpen());
    EXPECT_EQ(B().LastPos(), size - 1);
  }
}

TEST_F(Opening, SearchTextSurvivesTheRestIsReset) {
  Start();
  View(NumberedLines(50));
  // The reference stays good across the second open, because the state object is kept and OpenFile
  // resets the fields inside it.
  BrowserState& s = B().State();
  s.search_text = "line 4";
  s.search_options = "UB";
  F().markers[3] = {8, 2};
  F().block_shown = true;
  F().found_pos = 16;
  // Counting and moving first gives line_count, top_pos and top_line values other than those of a
  // fresh file, so the checks below can tell a reset from a field that was never set.
  B().CountLines();
  B().GoToLine(20);
  Write("OTHER.TXT", "other\r\n");
  B().OpenFile("C:\\OTHER.TXT");
  EXPECT_EQ(s.search_text, "line 4");
  EXPECT_EQ(s.search_options, "UB");
  EXPECT_EQ(F().markers[3], (PositionMark{-1, -1}));
  EXPECT_FALSE(F().block_shown);
  EXPECT_EQ(F().found_pos, -1);
  EXPECT_EQ(F().line_count, 0);
  EXPECT_EQ(F().top_pos, 0);
  EXPECT_EQ(F().top_line, 1);
}

using Rows = BrowserTest;

// A CR ends a line with or without an LF after it, while a lone LF does not: it stays in row 4 as
// a character. The 0x1A after "third" leaves nothing to see once trailing blanks are trimmed. The
// tab in front of "second" fills 8 columns.
TEST_F(Rows, TextRowsOnTheScreen) {
  Start();
  View("first\r\n\tsecond\r\nthird\x1A\rfourth\nstill fourth\r\n");
  EXPECT_EQ(TextRowTrimmed(1), "first");
  EXPECT_EQ(TextRowTrimmed(2), "        second");
  EXPECT_EQ(TextRowTrimmed(3), "third");
  EXPECT_EQ(TextRowTrimmed(4), "fourth\nstill fourth");
  EXPECT_EQ(TextRowTrimmed(5), "");
  EXPECT_EQ(TextAttr(1), 0x10);
  // The row is read straight after the toggle with no update call between, so ToggleOption has to
  // repaint the window itself.
  B().ToggleOption(bopt::kTabs);
  EXPECT_EQ(TextRowTrimmed(2), "\tsecond");
  // The whole file fits in the window, so the bottom position is the one after the last byte.
  EXPECT_EQ(F().bottom_pos, B().LastPos() + 1);
}

// The window is 50 columns wide. The narrow row uses 40 of them: 5 digits, 8 bytes in hex and
// their characters. With one byte more in the file the offset has 6 digits and the row holds 14
// hex bytes without characters, 6 + 3 + 41 = 50 columns.
TEST_F(Rows, HexRowsAreNarrowUpTo524280BytesInANarrowWindow) {
  Start({1, 3, 50, 24});
  const struct {
    std::int32_t size;
    const char* first_row;
  } cases[] = {
      {524280, "00000  41 41 41 41 41 41 41 41  AAAAAAAA"},
      {524281, "000000   41 41 41 41 41 41 41 41 41 41 41 41 41 41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    View(std::string(static_cast<std::size_t>(c.size), 'A'));
    B().ToggleHex();
    EXPECT_EQ(TextRowTrimmed(1), c.first_row);
    // Switching back to text lets the single toggle of the next pass turn hex on again.
    B().ToggleHex();
  }
}

// Line n starts at 8 * (n - 1), so the found position 8 is row 2 and the block from 16 to 32
// covers rows 3 and 4. The end of the block is exclusive: row 5 starts at 32 and keeps the text
// colour. Markers 2 and 5 share position 0, and the higher digit is the one shown.
TEST_F(Rows, AttributesAndMarkerDigitsCoverWholeRows) {
  Start();
  View(NumberedLines(10));  // lines of 8 bytes
  F().markers[2] = {0, 1};
  F().markers[5] = {0, 1};
  F().found_pos = 8;
  F().block_begin = {16, 3};
  F().block_end = {32, 5};
  F().block_shown = true;
  // The fields were written directly, which paints nothing, so the screen must be updated before
  // it is read.
  B().UpdateContents();
  EXPECT_EQ(TextRowTrimmed(1), "5ine 1");
  EXPECT_EQ(TextAttr(1, 1), 0x20);  // marker colours
  EXPECT_EQ(TextAttr(1, 2), 0x10);
  EXPECT_EQ(TextAttr(2, 1), 0x15);  // found
  // Column 79 lies far beyond the text of the line: the colour fills the row to its right edge.
  EXPECT_EQ(TextAttr(2, 79), 0x15);
  EXPECT_EQ(TextAttr(3, 1), 0x1F);  // block
  EXPECT_EQ(TextAttr(4, 40), 0x1F);
  EXPECT_EQ(TextAttr(5, 1), 0x10);
  F().block_shown = false;
  B().UpdateContents();
  EXPECT_EQ(TextAttr(3, 1), 0x10);
}

using Lines = BrowserTest;

TEST_F(Lines, GoToLineFromEachStartingPoint) {
  Start();
  const std::string text = NumberedLines(300);  // "line N\r\n": 8 to 10 bytes
  View(text);
  auto start_of = [&](int line) {
    return static_cast<FilePos>(text.find("line " + std::to_string(line) + "\r"));
  };
  const struct {
    const char* name;
    int from;
    bool counted;
    int target;
    FilePos top_pos;
    LineNumber top_line;
  } cases[] = {
      {"forward from the top row", 10, false, 150, start_of(150), 150},
      {"back to line 1 restarts at 0", 280, false, 1, 0, 1},
      {"near the start from far down", 280, false, 20, start_of(20), 20},
      {"back from the top row", 200, true, 190, start_of(190), 190},
      {"from the end", 5, true, 290, start_of(290), 290},
      {"the last line from the end is where the walk from the top ends", 5, true, 301,
       static_cast<FilePos>(text.size()), 301},
      {"the last line from the top, uncounted", 5, false, 301,
       static_cast<FilePos>(text.size()), 301},
      {"beyond the end stops at the last line reached", 5, false, 400,
       static_cast<FilePos>(text.size()), 301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A count left by the case before would let an uncounted case take the counted route.
    F().line_count = 0;
    if (c.counted) B().CountLines();
    B().GoToLine(static_cast<LineNumber>(c.from));
    B().GoToLine(static_cast<LineNumber>(c.target));
    EXPECT_EQ(B().TopPos(), c.top_pos);
    EXPECT_EQ(B().TopLine(), c.top_line);
  }
}

// Far jumps count lines on the scan's workers and walk forward; they land
// where the walk on one thread lands, near the end, past it and back.
TEST_F(Lines, GoToLineOnTheWorkersLandsWhereOneThreadDoes) {
  Start();
  // The fixed seed gives the same text on each run, so a failure can be repeated.
  std::mt19937 random(404);
  // These mix lone CR, lone LF and longer runs, so that a chunk border can fall inside a line end
  // as well as inside a line.
  const char* const ends[] = {"\r\n", "\r", "\r\r\n", "\n", "\r\n\n"};
  std::string text;
  while (text.size() < 400000) {
    text += std::string(random() % 12, 'a') + ends[random() % std::size(ends)];
  }
  text += "last";
  View(text);
  // With no minimum size and chunks of 4093 bytes, a text of 400000 bytes is split into about a
  // hundred pieces. The other plan has no workers and a minimum no file reaches, so it gives the
  // reference result.
  ChunkPlan workers;
  workers.workers = 8;
  workers.min_bytes = 0;
  workers.chunk_bytes = 4093;
  workers.alone_bytes = 0;
  ChunkPlan one_thread;
  one_thread.workers = 0;
  one_thread.min_bytes = std::numeric_limits<FilePos>::max();
  // The reference plan is set before the count, so the targets near the end don't depend on the
  // code under test.
  B().State().scan.SetChunkPlan(one_thread);
  B().CountLines();
  const LineNumber count = F().line_count;
  const struct {
    LineNumber from, target;
    bool counted;
  } cases[] = {{1, 30000, false},         {1, 30000, true},  {30000, 9000, true},
               {30000, 25000, false},     {2, count - 1, true}, {2, count, true},
               {2, count, false},         {2, count + 5000, false},
               {count - 10, 5000, true},  {5000, 10000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.target) +
                 (c.counted ? ", counted" : ""));
    FilePos pos[2];
    LineNumber line[2];
    // Both runs reach the starting line on one thread, and run 1 changes the plan just before the
    // jump to be compared. A difference can then come only from that jump. The plan is set again
    // at the top because the run before may have left the workers on.
    for (int run = 0; run < 2; ++run) {
      B().State().scan.SetChunkPlan(one_thread);
      F().line_count = 0;
      if (c.counted) B().CountLines();
      B().GoToLine(c.from);
      if (run == 1) B().State().scan.SetChunkPlan(workers);
      B().GoToLine(c.target);
      pos[run] = B().TopPos();
      line[run] = B().TopLine();
    }
    EXPECT_EQ(pos[1], pos[0]);
    EXPECT_EQ(line[1], line[0]);
  }
}

TEST_F(Lines, GoToPositionFindsTheLineHoldingTheByte) {
  Start();
  const std::string text = NumberedLines(40);
  View(text);
  const FilePos line_30 = static_cast<FilePos>(text.find("line 30"));
  B().GoToPosition(line_30 + 3);
  EXPECT_EQ(B().TopPos(), line_30);
  EXPECT_EQ(B().TopLine(), 30);
  B().GoToPosition(5);
  EXPECT_EQ(B().TopPos(), 0);
  EXPECT_EQ(B().TopLine(), 1);
  EXPECT_EQ(B().Busy(), 0);
}

using Recovery = BrowserTest;

// Three pages of numbered lines, viewed, then cut to 100 bytes under the
// viewer.
class ShrunkFile : public BrowserTest {
 protected:
  // The file is cut after View has opened and painted it, so the browser still goes by the old
  // size and holds a page read before the change.
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
    text_ = NumberedLines(1500);
    View(text_, "SHRINK.TXT");
    std::filesystem::resize_file(dir_ / "SHRINK.TXT", 100);
  }
  std::string text_;
};

// Every row on the screen is a line of the file as it is now (no stale
// tail of the pages read before it shrank).
void ExpectRowsOf(const std::string& now, const std::function<std::string(int)>& row) {
  for (int i = 1; i <= 22; ++i) {
    const std::string shown = row(i);
    // Rows below the end of the file are blank and prove nothing. A line cut short by the shrink
    // still passes, being part of the text.
    if (shown.empty()) continue;
    EXPECT_NE(now.find(shown), std::string::npos) << "row " << i << ": " << shown;
  }
}

TEST_F(ShrunkFile, AShortReadInACommandShowsTheFileAsItIsNowAndTheRunGoesOn) {
  // Ctrl-PgDn (to the end) reads the size again itself; PgDn runs into the
  // missing pages.
  for (const KeyCode key : {keys::kCtrlPgDn, keys::kPgDn}) {
    SCOPED_TRACE(key);
    // The framework has already called SetUp once, and its own TearDown cleans up after the last
    // pass. SetUp writes the file at full length and cuts it again. The reports survive TearDown,
    // which is why they are cleared separately.
    TearDown();  // a fresh view of the file shrunk
    SetUp();
    reports_.clear();
    session_->Keys({keys::kDown, key, keys::kDown});
    // No Esc is queued, so the run has to last until the script is used up; kReturned would mean
    // that the recovery had closed the window. The many PgDn keys also show that no second report
    // follows.
    for (int i = 0; i < 60; ++i) session_->Keys({keys::kPgDn});
    const auto end = session_->Run([&] { B().RunWindow(); });
    EXPECT_EQ(end.how, test::ScriptedSession::Ended::kScriptEnd) << Describe(end);
    EXPECT_EQ(B().TakeStatus(), 0);
    ASSERT_EQ(reports_.size(), 1u) << "told once";
    EXPECT_EQ(reports_[0].unit, 9);
    EXPECT_EQ(reports_[0].code, status::kFileChanged);
    EXPECT_EQ(reports_[0].message, "File changed: it is now 100 bytes");
    EXPECT_EQ(B().LastPos(), 99);
    EXPECT_LE(B().TopPos(), 100);
    EXPECT_EQ(B().State().recovery_depth, 0);
    // Pages beyond the new end must be gone from the cache, and page 0 must have been read again
    // at its new length of 100 bytes; an entry with the old length would bring back stale text.
    for (int i = 0; i < B().PageCount(); ++i) {
      const PageEntry& entry = B().State().cache.Entry(i);
      EXPECT_TRUE(entry.page == kNoPage || (entry.page == 0 && entry.byte_count == 100))
          << "entry " << i << " holds page " << entry.page;
    }
    ExpectRowsOf(text_.substr(0, 100), [&](int i) { return TextRowTrimmed(i); });
  }
}

TEST_F(ShrunkFile, OutsideARunTheOperationEndsQuietlyAndTheViewGoesOn) {
  // The auto-scroll calls ScrollDownOne outside any run.
  for (int i = 0; i < 600; ++i) B().ScrollDownOne();
  // The 600 calls go on well after the one that met the missing page. One report and a status of 0
  // show that the later calls work with the new size instead of failing again.
  EXPECT_EQ(B().Status(), 0);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_.front().message, "File changed: it is now 100 bytes");
  EXPECT_EQ(B().State().recovery_depth, 0);
  ExpectRowsOf(text_.substr(0, 100), [&](int i) { return TextRowTrimmed(i); });
}

TEST_F(ShrunkFile, AWalkThatRunsIntoTheShrinkTellsItAndTheNextWalkGoesToTheNewEnd) {
  B().CountLines();  // runs into the missing pages
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].message, "File changed: it is now 100 bytes");
  EXPECT_EQ(B().LineCount(), 0) << "no count of the file as it was is kept";
  EXPECT_EQ(B().TopPos(), 0);
  EXPECT_EQ(B().TopLine(), 1);
  // The target lies beyond the new end. The failed count has already brought the size up to date,
  // so this walk stops at the last line without another report.
  B().GoToPosition(9000);
  EXPECT_EQ(B().Status(), 0);
  EXPECT_EQ(B().Busy(), 0);
  EXPECT_EQ(reports_.size(), 1u) << "told once";
  // Twelve lines of 8 or 9 bytes end at 98; one byte of line 13 is left.
  EXPECT_EQ(B().TopPos(), 99);
  EXPECT_EQ(B().TopLine(), 13);
  B().TopOfFile();
  B().EndOfFile(false);
  EXPECT_EQ(B().LineCount(), 13);
}

}  // namespace
}  // namespace fvx::browser_test
