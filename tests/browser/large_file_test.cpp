// Files past 2 GiB, 4 GiB and 8 GiB (sparse, so they cost what their few
// written bytes cost), Esc during the long walks, and files that shrink or
// grow while they are viewed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "toolkit/keyboard.h"

namespace fvx::browser_test {
namespace {

constexpr std::int64_t k4GiB = std::int64_t{1} << 32;

class LargeFileTest : public BrowserTest {
 protected:
  // A sparse file of `size` bytes holding `pieces` at their offsets.
  void Sparse(const std::string& name, std::int64_t size,
              const std::vector<std::pair<std::int64_t, std::string>>& pieces) {
    Write(name, "");
    std::filesystem::resize_file(dir_ / name, static_cast<std::uintmax_t>(size));
    std::fstream out(dir_ / name, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [offset, bytes] : pieces) {
      out.seekp(offset);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  void Open(const std::string& name) {
    B().OpenFile("C:\\" + name);
    ASSERT_EQ(B().Status(), 0);
    B().ShowWindow();
  }
};

// Around the 4 GiB edge: a line "above" just below it, a long line of
// zeros across it, the needle's line just above it, then more zeros.
constexpr std::int64_t kAbove = k4GiB - 4094;         // "above" starts here
constexpr std::int64_t kNeedleLine = k4GiB + 102;     // "the needle here"
constexpr std::int64_t kAfterNeedle = kNeedleLine + 17;

class EdgeFile : public LargeFileTest {
 protected:
  void SetUp() override {
    Start();
    // Short lines at the start, so that the first view stops before the
    // zeros (a walk over 4 GiB of them costs seconds).
    std::string start;
    for (int i = 0; i < 30; ++i) start += "start\r\n";
    Sparse("EDGE.BIN", k4GiB + 65536,
           {{0, start}, {kAbove - 2, "\r\nabove\r\n"}, {k4GiB + 100, "\r\nthe needle here\r\n"}});
    Open("EDGE.BIN");
  }
};

TEST_F(EdgeFile, ASearchFindsAHitPastFourGibibytesBothWays) {
  const struct {
    const char* options;
    FilePos top;
    LineNumber line;
  } cases[] = {
      {"", kAbove, 3'000'000'000},  // forward from "above", two lines down
      {"B", kAfterNeedle, 3'000'000'003},    // backward from the line after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    B().SetTop(c.top, c.line);
    B().State().search_text = "needle";
    B().State().search_options = c.options;
    reports_.clear();
    B().Search(false);
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
    EXPECT_EQ(B().TopPos(), kNeedleLine);
    EXPECT_EQ(B().TopLine(), 3'000'000'002);
    EXPECT_EQ(F().found_pos, kNeedleLine);
    EXPECT_EQ(TextRowTrimmed(1), "the needle here");
  }
}

TEST_F(EdgeFile, MarkersAndABlockAcrossFourGibibytes) {
  B().SetTop(kAbove, 3'000'000'000);
  B().ToggleMarker(3);
  B().MarkBlockLine(F().block_begin, false);
  B().SetTop(kNeedleLine, 3'000'000'002);
  B().MarkBlockLine(F().block_end, true);
  EXPECT_EQ(F().block_end, (PositionMark{kAfterNeedle, 3'000'000'003}));
  B().TopOfFile();
  B().JumpToMarker(3);
  EXPECT_EQ(B().TopPos(), kAbove);
  EXPECT_EQ(B().TopLine(), 3'000'000'000);
  EXPECT_EQ(TextRow(1).substr(0, 6), "3bove ") << "the marker's digit over its row";

  B().SetFileNameHook([](const FileNameRequest&, std::string& name) {
    name = "C:\\OUT.BIN";
    return true;
  });
  B().WriteBlock(false);
  EXPECT_TRUE(reports_.empty()) << reports_.front().message;
  std::ifstream in(dir_ / "OUT.BIN", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string expected = "above\r\n" + std::string(k4GiB + 100 - (kAbove + 7), '\0') +
                               "\r\nthe needle here\r\n";
  EXPECT_TRUE(written == expected) << "wrote " << written.size() << " bytes of " << expected.size();
}

TEST_F(EdgeFile, LineNumbersPastTwoToTheThirtyTwoCountOn) {
  B().SetTop(kNeedleLine, 5'000'000'000);
  B().ScrollDownOne();
  EXPECT_EQ(B().TopPos(), kAfterNeedle);
  EXPECT_EQ(B().TopLine(), 5'000'000'001);
  B().ScrollUpOne();
  EXPECT_EQ(B().TopPos(), kNeedleLine);
  EXPECT_EQ(B().TopLine(), 5'000'000'000);
}

// Hex rows past 2^31, 2^32 and 2^33: GoToLine and End compute positions
// from row numbers without a walk.
TEST_F(LargeFileTest, HexRowsAndEndOfHugeFiles) {
  Start();
  const struct {
    std::int64_t size;
  } cases[] = {{(std::int64_t{1} << 31) + 1}, {k4GiB + 17}, {(std::int64_t{1} << 33) + 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Sparse("HUGE.BIN", c.size, {{c.size - 1, "Z"}});
    B().HideWindow();
    B().OpenFile("C:\\HUGE.BIN");
    ASSERT_EQ(B().Status(), 0);
    if (!B().OptionIsOn(bopt::kHex)) B().ToggleHex();
    B().ShowWindow();
    const LineNumber last_row = (c.size - 1) / 16 + 1;
    B().GoToLine(last_row - 1);
    EXPECT_EQ(B().TopPos(), (last_row - 2) * 16);
    EXPECT_EQ(B().TopLine(), last_row - 1);
    B().GoToLine(999'999'999'999'999'999);  // past the last row: the last
    EXPECT_EQ(B().TopLine(), last_row);
    EXPECT_EQ(B().TopPos(), (last_row - 1) * 16);
    B().TopOfFile();
    B().EndOfFile(false);
    EXPECT_EQ(B().LineCount(), last_row);
    const std::string row = TextRowTrimmed(22);
    EXPECT_EQ(row.back(), 'Z') << row;
  }
}

// Esc stops each long walk at a page edge: the view is as it was, the busy
// note is gone, nothing was counted, and the Esc was taken.
TEST_F(LargeFileTest, EscStopsTheLongWalksAndGivesTheViewBack) {
  Start();
  // 16 MiB of short lines: every walk over them meets 4096 page edges.
  std::string text = "first\r\nsecond\r\n";
  const std::string line = "0123456\r\n";
  while (text.size() < (16u << 20)) text += line;
  text += "last";
  const auto size = static_cast<FilePos>(text.size());
  View(text, "LONG.TXT");
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"End", [&] { B().EndOfFile(false); }},
      {"CountLines", [&] { B().CountLines(); }},
      {"GoToLine", [&] { B().GoToLine(1'500'000); }},
      {"GoToPosition", [&] { B().GoToPosition(size - 2); }},
      {"search", [&] {
         B().State().search_text = "absent";
         B().Search(false);
       }},
      {"regex search with a literal", [&] {
         B().State().search_text = "absent [0-9]+";
         B().State().search_options = "R";
         B().Search(false);
       }},
      {"regex search line by line", [&] {
         B().State().search_text = "^[a-z]{9}$";
         B().State().search_options = "R";
         B().Search(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    B().SetTop(7, 2);
    B().State().cache.Clear();  // the walk reads, as on a file larger than the cache
    reports_.clear();
    session_->Keys({keys::kEsc});
    bool waiting = true;
    session_->Run([&] {
      c.run();
      waiting = KeyWaiting();
    });
    EXPECT_FALSE(waiting) << "the Esc was taken";
    EXPECT_EQ(B().TopPos(), 7);
    EXPECT_EQ(B().TopLine(), 2);
    EXPECT_EQ(B().LineCount(), 0);
    EXPECT_EQ(B().Busy(), 0);
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
    EXPECT_EQ(TextRowTrimmed(1), "second");
  }
  // Another key waiting does not stop the walk, and stays for later.
  session_->Keys({keys::kDown});
  bool waiting = false;
  session_->Run([&] {
    B().EndOfFile(false);
    waiting = KeyWaiting();
  });
  // The line ends, plus 2 for a last line of more than one byte without one.
  EXPECT_EQ(B().LineCount(), static_cast<LineNumber>((text.size() - 15 - 4) / 9 + 2 + 2));
  EXPECT_TRUE(waiting);
}

// A file cut while it is viewed (rotation, a rewrite) and one that grows.
TEST_F(LargeFileTest, AFileThatShrinksOrGrowsWhileViewed) {
  const std::string text = NumberedLines(1500);
  ASSERT_EQ(text.size(), 15393u);
  const struct {
    std::int64_t size;
    const char* told;
  } cases[] = {
      {7696, "File changed: it is now 7696 bytes"},  // half of it, cut in a line
      {0, "File changed: it is now 0 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TearDown();  // a fresh Browser for each
    Start();
    View(text, "CUT.TXT");
    std::filesystem::resize_file(dir_ / "CUT.TXT", static_cast<std::uintmax_t>(c.size));
    reports_.clear();
    for (int i = 0; i < 80; ++i) session_->Keys({keys::kPgDn});
    const auto end = session_->Run([&] { B().RunWindow(); });
    EXPECT_EQ(end.how, test::ScriptedSession::Ended::kScriptEnd) << Describe(end);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].message, c.told);
    EXPECT_EQ(B().TakeStatus(), 0);
    EXPECT_EQ(B().LastPos(), c.size - 1);
    const std::string now = text.substr(0, static_cast<std::size_t>(c.size));
    for (int row = 1; row <= 22; ++row) {
      const std::string shown = TextRowTrimmed(row);
      if (!shown.empty()) {
        EXPECT_NE(now.find(shown), std::string::npos) << shown;
      }
    }
  }

  // Growing: End reads the size again and shows the new last lines.
  TearDown();
  Start();
  reports_.clear();
  View("a\r\nb\r\n", "GROW.TXT");
  B().EndOfFile(false);
  EXPECT_EQ(B().LineCount(), 3);
  {
    std::ofstream out(dir_ / "GROW.TXT", std::ios::binary | std::ios::app);
    out << "c\r\nd\r\nthe new end";
  }
  B().EndOfFile(false);
  EXPECT_TRUE(reports_.empty()) << "growing is no news";
  EXPECT_EQ(B().LastPos(), 22);
  EXPECT_EQ(B().LineCount(), 6) << "counted again: four line ends and a last line";
  EXPECT_EQ(TextRowTrimmed(4), "d");
  EXPECT_EQ(TextRowTrimmed(5), "the new end");
}

}  // namespace
}  // namespace fvx::browser_test
