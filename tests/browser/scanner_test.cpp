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

constexpr LineEndStyle kDos = LineEndStyle::kDos;
constexpr LineEndStyle kUnix = LineEndStyle::kUnix;

// The line starts PrevLine must reach, from the end down: those of the
// forward walk, in reverse, without its end position.
std::vector<FilePos> Reversed(std::vector<FilePos> forward) {
  forward.pop_back();
  return {forward.rbegin(), forward.rend()};
}

struct WalkCase {
  const char* name;
  std::string bytes;
  std::uint8_t mask;
  std::vector<FilePos> dos;   // starts from 0 on, then the end position
  std::vector<FilePos> unix;  // the same with Unix line ends
};

// Both walks in both conventions; backward stops exactly where forward
// does, so a lone LF (DOS) or a lone CR (Unix) is a character of its line
// either way.
TEST(LineWalk, ForwardAndBackward) {
  const WalkCase cases[] = {
      {"CR LF", "a\r\nb", 0xFF, {0, 3, 4}, {0, 3, 4}},
      {"LF", "a\nb", 0xFF, {0, 3}, {0, 2, 3}},
      {"CR", "a\rb", 0xFF, {0, 2, 3}, {0, 3}},
      {"a lone LF among CR LF", "a\r\nb\nc\r\nd", 0xFF, {0, 3, 8, 9}, {0, 3, 5, 8, 9}},
      {"a lone CR among LF", "a\nb\rc\nd", 0xFF, {0, 4, 7}, {0, 2, 6, 7}},
      {"LF first", "\nab", 0xFF, {0, 3}, {0, 1, 3}},
      {"CR LF LF", "a\r\n\nb", 0xFF, {0, 3, 5}, {0, 3, 4, 5}},
      {"CR CR LF", "\r\r\n", 0xFF, {0, 1, 3}, {0, 3}},
      {"empty lines", "\r\r\r\n", 0xFF, {0, 1, 2, 4}, {0, 4}},
      {"a line end as the last byte", "a\r", 0xFF, {0, 2}, {0, 2}},
      {"no line end at all", "abcdef", 0xFF, {0, 6}, {0, 6}},
      {"0x8D is a CR while bit 7 is stripped", "a\x8D" "b", 0x7F, {0, 2, 3}, {0, 3}},
      {"0x8A is an LF while bit 7 is stripped", "a\x8A" "b", 0x7F, {0, 3}, {0, 2, 3}},
      {"0x8D 0x8A as CR LF when stripped", "a\x8D\x8A" "b", 0x7F, {0, 3, 4}, {0, 3, 4}},
      {"0x8D is a byte otherwise", "a\x8D" "b", 0xFF, {0, 3}, {0, 3}},
      {"CR LF across a page edge", Repeat('x', 4095) + "\r\ny", 0xFF, {0, 4097, 4098},
       {0, 4097, 4098}},
      {"LF as a page's last byte", Repeat('x', 4095) + "\ny", 0xFF, {0, 4097}, {0, 4096, 4097}},
      {"a line over three pages", "ab\r" + Repeat('x', 10000) + "\r\nz", 0xFF,
       {0, 3, 10005, 10006}, {0, 10005, 10006}},
  };
  for (const WalkCase& c : cases) {
    for (const LineEndStyle style : {kDos, kUnix}) {
      SCOPED_TRACE(std::string(c.name) + (style == kDos ? ", DOS" : ", Unix"));
      const std::vector<FilePos>& starts = style == kDos ? c.dos : c.unix;
      ScanFixture f(c.bytes, /*pages=*/2, c.mask, false, 16, style);
      EXPECT_EQ(f.ForwardStarts(), starts);
      EXPECT_EQ(BackwardStarts(f), Reversed(starts));
    }
  }
}

// The same agreement on generated files of line ends and bytes that mask
// to them, around page edges.
TEST(LineWalk, BackwardStopsWhereForwardDoesInGeneratedFiles) {
  std::mt19937 random(1313);
  const char alphabet[] = {'a', '\r', '\n', '\x8D', '\x8A'};
  for (int size : {1, 2, 3, 50, 4095, 4096, 4097, 9000}) {
    for (const LineEndStyle style : {kDos, kUnix}) {
      for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
        std::string bytes;
        for (int i = 0; i < size; ++i) bytes += alphabet[random() % sizeof alphabet];
        SCOPED_TRACE("size " + std::to_string(size) + (style == kDos ? " DOS" : " Unix") +
                     " mask " + std::to_string(mask));
        ScanFixture f(bytes, 2, mask, false, 16, style);
        EXPECT_EQ(BackwardStarts(f), Reversed(f.ForwardStarts()));
      }
    }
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

// The width stops where the row's drawing stops: at the line end, which in
// a Unix file begins at a CR right before the LF.
TEST(LineWalk, LineWidth) {
  struct Case {
    std::string bytes;
    LineEndStyle style;
    bool tabs;
    int width;
  } cases[] = {
      {"abc\r\nxy", kDos, false, 3},
      {"\tx\r", kDos, true, 9},
      {"\tx\r", kDos, false, 2},
      {"ab\tc", kDos, true, 9},
      {"a\nbc\r", kDos, false, 4},
      {Repeat('x', 5000), kDos, false, 5000},
      {"abc\r\nxy", kUnix, false, 3},
      {"abc\nxy", kUnix, false, 3},
      {"a\rbc\nxy", kUnix, false, 4},
      {"ab\r", kUnix, false, 3},
      {Repeat('x', 4095) + "\r\n", kUnix, false, 4095},
      {Repeat('x', 4095) + "\rx\n", kUnix, false, 4097},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 10)) +
                 (c.style == kDos ? " DOS" : " Unix"));
    ScanFixture f(c.bytes, 4, 0xFF, false, 16, c.style);
    EXPECT_EQ(f.scan.LineWidth(c.tabs), c.width);
  }
}

TEST(LineCount, TheThreeExamples) {
  const struct {
    std::string bytes;
    LineEndStyle style;
    LineNumber count;
  } cases[] = {
      {"a\r\nb", kDos, 2}, {"a\r\nbc", kDos, 3}, {"a\r\nb\r\n", kDos, 3},
      {"a", kDos, 1},      {"ab", kDos, 2},      {"a\nb\nc", kDos, 2},
      {"a\nb", kUnix, 2},   {"a\nbc", kUnix, 3},   {"a\r\nb\r\n", kUnix, 3},
      {"a\rb\rc", kUnix, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.style == kDos ? " DOS" : " Unix"));
    ScanFixture f(c.bytes, 4, 0xFF, false, 16, c.style);
    EXPECT_EQ(f.scan.CountLines(), c.count);
    EXPECT_EQ(WalkedLineCount(f.scan), c.count);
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
    for (const LineEndStyle style : {kDos, kUnix}) {
      for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
        for (int trial = 0; trial < 6; ++trial) {
          std::string bytes;
          for (int i = 0; i < size; ++i) bytes += alphabet[random() % sizeof alphabet];
          // Vary the tail, where the counting rule has its edge cases.
          if (trial == 1) bytes.back() = style == kDos ? '\r' : '\n';
          if (trial == 2 && size >= 2) bytes.replace(bytes.size() - 2, 2, "\r\n");
          if (trial == 3 && size >= 3) bytes.replace(bytes.size() - 3, 2, "\r\n");
          SCOPED_TRACE("size " + std::to_string(size) + (style == kDos ? " DOS" : " Unix") +
                       " mask " + std::to_string(mask) + " trial " + std::to_string(trial));
          ScanFixture f(bytes, 2, mask, false, 16, style);
          EXPECT_EQ(f.scan.CountLines(), WalkedLineCount(f.scan));
        }
      }
    }
  }
}

}  // namespace
}  // namespace fvx
