// Which line a search hit is on, under each line-end convention: a table of
// small cases, then every hit of generated files against the line walk
// (the found line is a line the walk reaches, numbered as the walk numbers
// it), for the plain pass and the fast path alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "browser/search_scan.h"
#include "tests/browser/scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;

constexpr LineEndStyle kDos = LineEndStyle::kDos;
constexpr LineEndStyle kUnix = LineEndStyle::kUnix;

struct LineCase {
  const char* what;
  std::string bytes;
  std::string pattern;
  LineEndStyle style;
  bool backward;
  FilePos line_start;
  LineNumber line;
};

// The line starts the walk reaches from 0 (index i holds line i + 1's).
std::vector<FilePos> WalkStarts(ScanFixture& fx) {
  std::vector<FilePos> starts;
  fx.scan.Reset(0);
  while (fx.scan.Pos() <= fx.scan.GetLayout().last_pos) {
    starts.push_back(fx.scan.Pos());
    fx.scan.NextLine();
  }
  return starts;
}

// The number of the line that holds `pos`.
LineNumber LineOf(const std::vector<FilePos>& starts, FilePos pos) {
  return static_cast<LineNumber>(std::upper_bound(starts.begin(), starts.end(), pos) -
                                 starts.begin());
}

TEST(SearchLines, TheHitsLineUnderEachConvention) {
  const LineCase cases[] = {
      {"LF ends a Unix line", "ab\ncd\nef", "ef", kUnix, false, 6, 3},
      {"LF is a DOS character", "ab\ncd\nef", "ef", kDos, false, 0, 1},
      {"CR is a Unix character", "ab\rcd\ref", "ef", kUnix, false, 0, 1},
      {"CR LF in a Unix file", "ab\r\ncd", "cd", kUnix, false, 4, 2},
      {"CR LF LF: the second LF begins a DOS line", "a\r\n\nxy", "xy", kDos, false, 3, 2},
      {"one byte at a Unix line's first byte is on that line", "ab\ncd", "c", kUnix, false, 3,
       2},
      {"an empty Unix line counts", "x\n\nyz", "yz", kUnix, false, 3, 3},
      {"Unix backward", "l1\nl2\nl3", "l1", kUnix, true, 0, 1},
      {"Unix backward to the middle line", "l1\r\nl2\nl3", "l2", kUnix, true, 4, 2},
      {"DOS backward over a lone LF", "l1\nl2\rl3", "l1", kDos, true, 0, 1},
      {"backward for a Unix line end: the end is its line's", "ab\ncd", "\n", kUnix, true, 0,
       1},
      {"a Unix line end forward", "ab\ncd", "\ncd", kUnix, false, 0, 1},
      {"backward for CR LF in a Unix file: the CR is its line's", "ab\r\ncd", "\r\n", kUnix,
       true, 0, 1},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool skip : {false, true}) {
      ScanFixture fx(c.bytes, 4, 0xFF, false, 16, c.style);
      const SearchPattern pattern(c.pattern, false, 0xFF);
      // Backward from the last byte, on the last line (no file here ends
      // with a line end).
      const auto last = static_cast<FilePos>(c.bytes.size()) - 1;
      const auto lines = static_cast<LineNumber>(WalkStarts(fx).size());
      const SearchHit hit =
          c.backward ? ScanBackward(fx.scan, fx.cache, pattern, {last, lines}, skip)
                     : ScanForward(fx.scan, fx.cache, pattern, {0, 1}, skip);
      ASSERT_TRUE(hit.found);
      EXPECT_EQ(hit.line_start, c.line_start);
      EXPECT_EQ(hit.line, c.line);
    }
  }
}

TEST(SearchLines, EveryHitIsOnALineTheWalkNumbersSo) {
  std::mt19937 random(77);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string alphabet = "ab\r\n\r\n\x8D\x8A";
  int hits_seen = 0;
  for (int round = 0; round < 120; ++round) {
    const LineEndStyle style = pick(2) == 0 ? kDos : kUnix;
    const std::uint8_t mask = pick(3) == 0 ? 0x7F : 0xFF;
    const int size = 1 + pick(9000);
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += alphabet[static_cast<std::size_t>(pick(8))];
    std::string text = "ab";
    if (pick(2) == 0) text = "a\r";
    if (pick(3) == 0) text = "b\na";
    const bool backward = pick(2) == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (style == kDos ? " DOS" : " Unix") +
                 (mask == 0x7F ? " stripped" : "") + (backward ? " backward" : "") +
                 " size " + std::to_string(size));
    for (const bool skip : {false, true}) {
      ScanFixture fx(bytes, 3, mask, false, 16, style);
      const std::vector<FilePos> starts = WalkStarts(fx);
      const auto last = static_cast<FilePos>(size) - 1;
      const SearchPattern pattern(text, false, mask);
      // A scan starts with the number of the line that holds its start.
      SearchStart from = backward ? SearchStart{last, LineOf(starts, last)} : SearchStart{0, 1};
      for (int n = 0; n < 200 && from.pos >= 0 && from.pos <= last; ++n) {
        const SearchHit hit =
            backward ? ScanBackward(fx.scan, fx.cache, pattern, from, skip)
                     : ScanForward(fx.scan, fx.cache, pattern, from, skip);
        if (!hit.found) break;
        ++hits_seen;
        const FilePos first = hit.last_byte - static_cast<FilePos>(text.size()) + 1;
        SCOPED_TRACE("hit at " + std::to_string(first) + (skip ? " fast" : " plain"));
        ASSERT_TRUE(std::binary_search(starts.begin(), starts.end(), hit.line_start));
        ASSERT_EQ(hit.line, LineOf(starts, hit.line_start));
        ASSERT_EQ(hit.line_start, starts[static_cast<std::size_t>(LineOf(starts, first) - 1)]);
        // Forward scans start at a line start, as the search starts them.
        const auto next_line = static_cast<std::size_t>(LineOf(starts, first));
        if (!backward && next_line == starts.size()) break;
        from = backward ? SearchStart{first - 1, LineOf(starts, first - 1)}
                        : SearchStart{starts[next_line], static_cast<LineNumber>(next_line + 1)};
      }
    }
  }
  EXPECT_GT(hits_seen, 1000);
}

}  // namespace
}  // namespace fvx
