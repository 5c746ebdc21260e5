// Line walking forward and backward, line widths and line counting, on small
// byte strings and on lines that cross page edges.
#include <gtest/gtest.h>

#include <random>

#include "scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;
using testing_scan::WalkedLineCount;

std::string Repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// Every line start reached by PrevLine from last_pos + 1 down to 0.
std::vector<FilePos> BackwardStarts(ScanFixture& f) {
  std::vector<FilePos> starts;
  f.scan.Reset(f.scan.GetLayout().last_pos + 1);
  while (f.scan.Pos() > 0) {
    f.scan.PrevLine();
    starts.push_back(f.scan.Pos());
  }
  return starts;
}

struct WalkCase {
  const char* name;
  std::string bytes;
  std::uint8_t mask;
  std::vector<FilePos> forward;   // starts from 0 on, then the end position
  std::vector<FilePos> backward;  // starts from the end down to 0
};

TEST(LineWalk, ForwardAndBackward) {
  const WalkCase cases[] = {
      {"CR LF", "a\r\nb", 0xFF, {0, 3, 4}, {3, 0}},
      {"lone CR", "a\rb", 0xFF, {0, 2, 3}, {2, 0}},
      {"lone LF is no line end forward, a stop backward", "a\nb", 0xFF, {0, 3}, {2, 0}},
      {"LF first", "\nab", 0xFF, {0, 3}, {1, 0}},
      {"0x8D ends a line while bit 7 is stripped", "a\x8D" "b", 0x7F, {0, 2, 3}, {2, 0}},
      {"0x8D is a byte otherwise", "a\x8D" "b", 0xFF, {0, 3}, {0}},
      {"0x8D 0x8A as CR LF when stripped", "a\x8D\x8A" "b", 0x7F, {0, 3, 4}, {3, 0}},
      {"no CR at all", "abcdef", 0xFF, {0, 6}, {0}},
      {"CR at the end", "a\r", 0xFF, {0, 2}, {0}},
      {"empty lines", "\r\r\r\n", 0xFF, {0, 1, 2, 4}, {2, 1, 0}},
      {"CR LF across a page edge", Repeat('x', 4095) + "\r\ny", 0xFF,
       {0, 4097, 4098}, {4097, 0}},
      {"CR at a page's last byte", Repeat('x', 4094) + "\r\ny", 0xFF,
       {0, 4096, 4097}, {4096, 0}},
      {"a line over three pages", "ab\r" + Repeat('x', 10000) + "\r\nz", 0xFF,
       {0, 3, 10005, 10006}, {10005, 3, 0}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture f(c.bytes, /*pages=*/2, c.mask);
    EXPECT_EQ(f.ForwardStarts(), c.forward);
    EXPECT_EQ(BackwardStarts(f), c.backward);
  }
}

TEST(LineWalk, PrevLineFromTheMiddleOfALineGoesToItsStart) {
  ScanFixture f("abc\r\ndefgh\r\n");
  f.scan.Reset(7);
  f.scan.PrevLine();
  EXPECT_EQ(f.scan.Pos(), 5);
}

TEST(LineWalk, HexRowsStopAtBothEnds) {
  ScanFixture f(Repeat('x', 40), 2, 0xFF, /*hex=*/true, /*row_size=*/16);
  f.scan.Reset(32);
  f.scan.NextLine();
  EXPECT_EQ(f.scan.Pos(), 40);  // last_pos + 1, not 48
  f.scan.Reset(8);
  f.scan.PrevLine();
  EXPECT_EQ(f.scan.Pos(), 0);
  EXPECT_EQ(f.scan.RowStart(37), 32);
  EXPECT_EQ(f.scan.RowNumber(37), 3);
}

TEST(LineWalk, LineWidth) {
  struct Case {
    std::string bytes;
    bool tabs;
    int width;
  } cases[] = {
      {"abc\r\nxy", false, 3},
      {"\tx\r", true, 9},
      {"\tx\r", false, 2},
      {"ab\tc", true, 9},
      {Repeat('x', 5000), false, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 10)));
    ScanFixture f(c.bytes);
    EXPECT_EQ(f.scan.LineWidth(c.tabs), c.width);
  }
}

TEST(LineCount, TheThreeExamples) {
  const std::pair<std::string, LineNumber> cases[] = {
      {"a\r\nb", 2}, {"a\r\nbc", 3}, {"a\r\nb\r\n", 3}, {"a", 1}, {"ab", 2},
  };
  for (const auto& [bytes, count] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ScanFixture f(bytes);
    EXPECT_EQ(f.scan.CountLines(), count);
    EXPECT_EQ(WalkedLineCount(f.scan), count);
  }
}

// The bulk counter against the walk, on generated files of line ends and
// bytes that mask to them, sized around page edges, with and without bit 7
// stripping.
TEST(LineCount, BulkCountEqualsTheWalk) {
  std::mt19937 random(20240611);
  const char alphabet[] = {'a', '\r', '\n', '\x8D', '\x8A', 'b', 'c'};
  const int sizes[] = {1, 2, 3, 4, 5, 127, 128, 129, 4094, 4095, 4096, 4097, 4098,
                       8191, 8192, 8193, 12000};
  for (int size : sizes) {
    for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
      for (int trial = 0; trial < 6; ++trial) {
        std::string bytes;
        for (int i = 0; i < size; ++i) bytes += alphabet[random() % sizeof alphabet];
        // Vary the tail, where the counting rule has its edge cases.
        if (trial == 1) bytes.back() = '\r';
        if (trial == 2 && size >= 2) bytes.replace(bytes.size() - 2, 2, "\r\n");
        if (trial == 3 && size >= 3) bytes.replace(bytes.size() - 3, 2, "\r\n");
        SCOPED_TRACE("size " + std::to_string(size) + " mask " +
                     std::to_string(mask) + " trial " + std::to_string(trial));
        ScanFixture f(bytes, 2, mask);
        EXPECT_EQ(f.scan.CountLines(), WalkedLineCount(f.scan));
      }
    }
  }
}

}  // namespace
}  // namespace fvx
