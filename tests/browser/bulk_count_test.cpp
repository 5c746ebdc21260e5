// Counting line ends in bulk over runs of pages: the count against the
// line-by-line walk when runs stop at cached pages and cross the file's end,
// what stays in the cache, read failures inside a run, and GoToPosition
// skipping ahead against the plain walk.
#include <gtest/gtest.h>

#include <random>

#include "browser_fixture.h"
#include "scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;
using testing_scan::WalkedLineCount;

constexpr int kPage = kPageSize;
// The runs expected below are written for runs of 16 pages.
static_assert(Scanner::kRunPages == 16);

// Random line ends, lone feeds and bytes that mask to them.
std::string RandomText(std::mt19937& random, int size) {
  const char alphabet[] = {'a', 'b', 'c', 'd', '\r', '\n', '\r', '\x8D', '\x8A'};
  std::string bytes(static_cast<std::size_t>(size), 'a');
  for (char& ch : bytes) ch = alphabet[random() % sizeof alphabet];
  return bytes;
}

TEST(BulkCount, RunsStopAtCachedPagesAndTheFileEndAndCountAsTheWalk) {
  struct Case {
    const char* name;
    int size;
    std::vector<int> cached;       // pages read before counting
    std::vector<std::size_t> runs; // pages per read of the count
    int reads;                     // pages read by the count in all
  } cases[] = {
      {"one run ending at a page edge", 16 * kPage, {}, {16}, 16},
      {"the last byte alone in the next page", 16 * kPage + 1, {}, {16}, 16},
      {"the tail read as one page after the run", 16 * kPage + 3, {}, {16}, 17},
      {"a cached page splits a run", 32 * kPage - 2, {3}, {3, 16, 12}, 31},
      {"runs around several cached pages", 48 * kPage + 100, {0, 16, 17, 40}, {15, 16, 6, 8}, 45},
  };
  std::mt19937 random(7031);
  for (const Case& c : cases) {
    for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
      SCOPED_TRACE(std::string(c.name) + ", mask " + std::to_string(mask));
      ScanFixture f(RandomText(random, c.size), /*pages=*/64, mask);
      for (int page : c.cached) {
        f.scan.Reset(page * kPage);
        f.scan.Fetch();
      }
      const int reads = f.source.reads;
      const LineNumber count = f.scan.CountLines();
      EXPECT_EQ(f.source.runs, c.runs);
      EXPECT_EQ(f.source.reads - reads, c.reads);
      EXPECT_EQ(count, WalkedLineCount(f.scan));
    }
  }
}

// A full cache: the count reads into the sixteen entries used longest ago
// and leaves the others with their pages.
TEST(BulkCount, MostOfTheCacheSurvivesTheCount) {
  std::mt19937 random(88);
  ScanFixture f(RandomText(random, 200 * kPage), 64);
  for (int page = 100; page < 164; ++page) {
    f.scan.Reset(page * kPage);
    f.scan.Fetch();
  }
  f.scan.CountLines();
  for (int page = 100; page < 164; ++page) {
    const bool oldest = page < 116;
    EXPECT_EQ(f.cache.Find(static_cast<PageNumber>(page)) >= 0, !oldest) << "page " << page;
  }
  EXPECT_GE(f.cache.Find(199), 0);  // the last run stays for the view at the end
}

TEST(BulkCount, AFailedRunIsReportedOnceAndLeavesItsEntriesEmpty) {
  struct Case {
    const char* name;
    std::int64_t shrunk_to;  // -1: the file keeps its size
    DosError fail_with;
    DosError error;  // 0: no error, the short read is told as FileShrank
  } cases[] = {
      {"the file shrank inside the second run", 20 * kPage + 100, 0, 0},
      {"a read error", -1, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(5);
    ScanFixture f(RandomText(random, 40 * kPage), 64);
    f.source.size_limit = c.shrunk_to;
    f.source.fail_with = c.fail_with;
    bool shrank = false;
    try {
      f.scan.CountLines();
      ADD_FAILURE() << "the failed run was accepted";
    } catch (const PageReadFailure& failure) {
      EXPECT_EQ(failure.error, c.error);
    } catch (const FileShrank&) {
      shrank = true;
    }
    EXPECT_EQ(shrank, c.error == 0);
    EXPECT_EQ(f.host.errors, c.error == 0 ? std::vector<DosError>{} : std::vector<DosError>{c.error});
    // Every run went into the same sixteen entries; none keeps a page whose
    // buffer the failed read may have overwritten.
    for (int i = 0; i < f.cache.Pages(); ++i) EXPECT_EQ(f.cache.Entry(i).page, kNoPage) << "entry " << i;
    f.source.size_limit = -1;
    f.source.fail_with = 0;
    EXPECT_EQ(f.scan.CountLines(), WalkedLineCount(f.scan));
  }
}

using GoToPositionBulk = browser_test::BrowserTest;

// The walk GoToPosition stands for: NextLine from the top while before the
// position, then PrevLine while after it.
std::pair<FilePos, LineNumber> WalkTo(Scanner& scan, FilePos from, LineNumber line, FilePos pos) {
  scan.Reset(from);
  LineNumber counter = line;
  while (scan.Pos() < pos) {
    scan.NextLine();
    ++counter;
  }
  while (scan.Pos() > pos) {
    scan.PrevLine();
    --counter;
  }
  return {scan.Pos(), static_cast<LineNumber>(counter)};
}

// Positions at page and run edges and around every kind of line end, from
// the top of the file and from a top part way down, with bit 7 kept and
// stripped.
TEST_F(GoToPositionBulk, LandsWhereTheWalkLands) {
  Start(kShellArea, 64 * kPageCost);
  std::mt19937 random(2718);
  const std::string text = RandomText(random, 40 * kPage + 77);
  B().SetLineEndChoice(LineEndChoice::kDos);   // as the walk below reads it
  View(text);
  std::vector<FilePos> targets = {0, 1, 2, 3, kPage - 1, kPage, kPage + 1, 16 * kPage + 2,
                                  static_cast<FilePos>(text.size()) - 1};
  for (const char* end : {"\r\n", "\r\r", "\n\r", "\x8D\x8A"}) {
    const auto at = static_cast<FilePos>(text.find(end, 20 * kPage));
    for (FilePos d = -1; d <= 3; ++d) targets.push_back(at + d);
  }
  for (int i = 0; i < 20; ++i) targets.push_back(static_cast<FilePos>(random() % text.size()));
  for (const bool stripped : {false, true}) {
    if (stripped) B().ToggleHighBit();
    ScanFixture walk(text, 4, stripped ? 0x7F : 0xFF);
    for (const FilePos from : {FilePos{0}, FilePos{5 * kPage + 9}}) {
      const auto [from_pos, from_line] = WalkTo(walk.scan, 0, 1, from);
      for (const FilePos target : targets) {
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(target) +
                     (stripped ? ", stripped" : ""));
        F().top_pos = from_pos;
        F().top_line = from_line;
        B().GoToPosition(target);
        const auto [pos, line] = WalkTo(walk.scan, from_pos, from_line, target);
        EXPECT_EQ(B().TopPos(), pos);
        EXPECT_EQ(B().TopLine(), line);
      }
    }
  }
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace fvx
