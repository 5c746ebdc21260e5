// The search scan over bytes in memory: what the single pass finds and how
// it counts lines, as a table; matches that cross a page edge; and the fast
// path against the plain byte-by-byte pass on generated files.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "browser/search_scan.h"
#include "tests/browser/scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;

struct ScanCase {
  const char* what;
  std::string bytes;
  std::string pattern;
  bool backward = false;
  bool ignore_case = false;
  std::uint8_t mask = 0xFF;
  int row_size = 0;            // 0: text display, else hex rows of that size
  SearchStart start{0, 1};     // backward: start.pos -1 means the last byte
  bool found = true;
  FilePos line_start = 0;
  LineNumber line = 1;
  FilePos last_byte = 0;
};

std::string Describe(const ScanCase& c) {
  std::string text = std::string(c.what) + ": pattern '" + c.pattern + "' in '";
  for (const char ch : c.bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    text += byte >= 32 && byte < 127 ? std::string(1, ch) : "\\x" + std::to_string(byte);
  }
  return text + "'";
}

// The plain pass and the fast path in each of its modes.
struct Variant {
  const char* name;
  bool skip;
  SkipMode mode;
};
constexpr Variant kVariants[] = {
    {"plain pass", false, SkipMode::kAdaptive},
    {"fast path", true, SkipMode::kAdaptive},
    {"fast path by pairs", true, SkipMode::kPairs},
    {"fast path by the longer start", true, SkipMode::kWhole},
};

SearchHit Scan(const ScanCase& c, const Variant& v) {
  ScanFixture fx(c.bytes, 4, c.mask, c.row_size != 0, c.row_size == 0 ? 16 : c.row_size);
  const SearchPattern pattern(c.pattern, c.ignore_case, c.mask);
  SearchStart start = c.start;
  if (c.backward && start.pos < 0) start.pos = static_cast<FilePos>(c.bytes.size()) - 1;
  return c.backward ? ScanBackward(fx.scan, fx.cache, pattern, start, v.skip, v.mode)
                    : ScanForward(fx.scan, fx.cache, pattern, start, v.skip, v.mode);
}

TEST(SearchScan, FindsWhatTheSinglePassFinds) {
  const std::string numbered = "l1\r\nl2\r\nl3";
  const ScanCase cases[] = {
      {"a failed partial match restarts at the failing byte", "aab", "ab",
       false, false, 0xFF, 0, {0, 1}, true, 0, 1, 2},
      {"no backtracking", "aaab", "aab", false, false, 0xFF, 0, {0, 1}, false},
      {"found later once a clean start comes", "aaab aab", "aab",
       false, false, 0xFF, 0, {0, 1}, true, 0, 1, 7},
      {"backward to position 0", "abcdef", "abc", true, false, 0xFF, 0, {-1, 1}, true, 0, 1, 2},
      {"backward no backtracking", "abbb", "abb", true, false, 0xFF, 0, {-1, 1}, false},
      {"backward restarts at the failing byte", "abcbc", "abc",
       true, false, 0xFF, 0, {-1, 1}, true, 0, 1, 2},
      {"case matters without U", "xaB", "Ab", false, false, 0xFF, 0, {0, 1}, false},
      {"U: 'Ab' finds 'aB'", "xaB", "Ab", false, true, 0xFF, 0, {0, 1}, true, 0, 1, 2},
      {"U: 'aB' finds 'Ab'", "xAb", "aB", false, true, 0xFF, 0, {0, 1}, true, 0, 1, 2},
      {"U: a small accented letter finds its capital", "x\x90", "\x82",
       false, true, 0xFF, 0, {0, 1}, true, 0, 1, 1},
      {"U: a capital finds the small letter", "x\x82", "\x90",
       false, true, 0xFF, 0, {0, 1}, true, 0, 1, 1},
      {"U: accented letters without a capital stay", "x\x83", "A",
       false, true, 0xFF, 0, {0, 1}, false},
      {"accented letters need U", "x\x82", "\x90", false, false, 0xFF, 0, {0, 1}, false},
      {"bit 7 kept: 'A' is not 0xC1", "x\xC1", "A", false, false, 0xFF, 0, {0, 1}, false},
      {"bit 7 stripped: 'A' matches 0xC1", "x\xC1", "A", false, false, 0x7F, 0, {0, 1},
       true, 0, 1, 1},
      {"bit 7 stripped with U: 'a' matches 0xC1", "x\xC1", "a", false, true, 0x7F, 0, {0, 1},
       true, 0, 1, 1},
      {"bit 7 stripped: a pattern byte above 127 matches nothing", "x\xC1", "\xC1",
       false, false, 0x7F, 0, {0, 1}, false},
      {"bit 7 stripped: 0x8D ends a line", "ab\x8D" "cd", "cd", false, false, 0x7F, 0, {0, 1},
       true, 3, 2, 4},
      {"one byte at a line's first byte reports the line before", "ab\r\ncd", "c",
       false, false, 0xFF, 0, {0, 1}, true, 0, 1, 4},
      {"two bytes from a line's first byte", "ab\r\ncd", "cd", false, false, 0xFF, 0, {0, 1},
       true, 4, 2, 5},
      {"an empty line counts", "x\r\n\r\nyz", "yz", false, false, 0xFF, 0, {0, 1}, true, 5, 3, 6},
      {"a lone carriage return ends a line", "a\rbc", "bc", false, false, 0xFF, 0, {0, 1},
       true, 2, 2, 3},
      {"a lone line feed does not", "a\nbc", "bc", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 3},
      // One byte: the vector rounds run to the page's end.
      {"a page full of carriage returns counts every one", std::string(5000, '\r') + "xy", "x",
       false, false, 0xFF, 0, {0, 1}, true, 4999, 5000, 5000},
      {"backward over a page full of carriage returns",
       std::string("x") + std::string(5000, '\r') + "z", "x", true, false, 0xFF, 0, {-1, 5001},
       true, 0, 1, 0},
      {"forward from a later line", numbered, "l3", false, false, 0xFF, 0, {4, 2}, true, 8, 3, 9},
      {"backward counts lines down", numbered, "l1", true, false, 0xFF, 0, {8, 3}, true, 0, 1, 1},
      {"backward to the middle line", numbered, "l2", true, false, 0xFF, 0, {8, 3}, true, 4, 2, 5},
      {"backward from the top row's first byte only", numbered, "l3", true, false, 0xFF, 0,
       {8, 3}, false},
      {"backward for a line end starts the found line after it", "ab\r\ncd", "\r\n",
       true, false, 0xFF, 0, {4, 2}, true, 4, 2, 3},
      {"hex: a hit at 0x25 is on the row at 0x20, row 3", std::string(0x25, '.') + "XY....",
       "XY", false, false, 0xFF, 16, {0, 1}, true, 0x20, 3, 0x26},
      {"hex: one byte at 0x25", std::string(0x25, '.') + "X.", "X",
       false, false, 0xFF, 16, {0, 1}, true, 0x20, 3, 0x25},
      {"hex: the row where the match begins", std::string(0x1F, '.') + "XY..", "XY",
       false, false, 0xFF, 16, {0, 1}, true, 0x10, 2, 0x20},
      {"hex: narrow rows", std::string(0x25, '.') + "XY", "XY", false, false, 0xFF, 8, {0, 1},
       true, 0x20, 5, 0x26},
      {"hex backward", std::string(0x25, '.') + "XY" + std::string(8, '.'), "XY",
       true, false, 0xFF, 16, {-1, 3}, true, 0x20, 3, 0x26},
      {"hex backward over a row start", std::string(0x1F, '.') + "XY" + std::string(0x20, '.'),
       "XY", true, false, 0xFF, 16, {-1, 5}, true, 0x10, 2, 0x20},
  };
  for (const ScanCase& c : cases) {
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(Describe(c) + " (" + v.name + ")");
      const SearchHit hit = Scan(c, v);
      ASSERT_EQ(hit.found, c.found);
      if (!c.found) continue;
      EXPECT_EQ(hit.line_start, c.line_start);
      EXPECT_EQ(hit.line, c.line);
      EXPECT_EQ(hit.last_byte, c.last_byte);
    }
  }
}

TEST(SearchScan, MatchesAcrossAPageEdge) {
  // Two-page cache: the match's bytes lie in two pages, and a line end
  // just before the edge still counts.
  for (const FilePos at : {4094, 4095, 4096}) {
    std::string bytes(3 * 4096, 'x');
    bytes[4000] = '\r';
    bytes[4001] = '\n';
    bytes.replace(static_cast<std::size_t>(at), 4, "abcd");
    for (const Variant& v : kVariants) {
      SCOPED_TRACE("match at " + std::to_string(at) + " " + v.name);
      ScanFixture fx(bytes, 2);
      const SearchPattern pattern("abcd", false, 0xFF);
      SearchHit hit = ScanForward(fx.scan, fx.cache, pattern, {0, 1}, v.skip, v.mode);
      ASSERT_TRUE(hit.found);
      EXPECT_EQ(hit.last_byte, at + 3);
      EXPECT_EQ(hit.line_start, 4002);
      EXPECT_EQ(hit.line, 2);
      hit = ScanBackward(fx.scan, fx.cache, pattern, {3 * 4096 - 1, 2}, v.skip, v.mode);
      ASSERT_TRUE(hit.found);
      EXPECT_EQ(hit.last_byte, at + 3);
      EXPECT_EQ(hit.line_start, 4002);
      EXPECT_EQ(hit.line, 2);
    }
  }
}

// Files of short lines over a small alphabet rich in case pairs and bytes
// that fold or strip, with every kind of line end, so that partial matches,
// restarts and line bookkeeping meet every page position.
TEST(SearchScan, FastPathAgreesWithThePlainPass) {
  std::mt19937 random(2023);
  const std::string alphabet = "aAbB\r\n \x82\x90\xC1\xE1\x8D";
  const char* const line_ends[] = {"\r\n", "\r", "\n", "\r\r\n", "\r\n\n", "\x8D"};
  auto pick = [&](int n) { return static_cast<std::size_t>(random() % static_cast<unsigned>(n)); };
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    // Mostly one letter, so long partial matches build up; or, in a third of
    // the rounds, a pattern whose first and last bytes come back later in
    // it, in a file made of starts and ends of the pattern, so that the
    // longer jumps meet partial matches of every length.
    const bool pieces = pick(3) == 0;
    const std::size_t size = 1 + pick(3 * 4096);
    std::string text;
    const std::size_t length = pieces ? 2 + pick(12) : 1 + pick(pick(4) == 0 ? 30 : 6);
    for (std::size_t i = 0; i < length; ++i) {
      if (pieces) {
        text += i > 0 && pick(4) == 0 ? text[pick(static_cast<int>(i))]
                                      : alphabet[pick(static_cast<int>(alphabet.size()))];
      } else {
        text += pick(3) == 0 ? alphabet[pick(static_cast<int>(alphabet.size()))] : 'a';
      }
    }
    if (pieces && pick(2) == 0) text[pick(static_cast<int>(length))] = text[0];
    if (pieces && pick(2) == 0) text[pick(static_cast<int>(length))] = text[length - 1];
    const int density = 1 + static_cast<int>(pick(20));
    const int line_length = 1 + static_cast<int>(pick(40));
    std::string bytes;
    while (bytes.size() < size) {
      if (pick(line_length) == 0) {
        bytes += line_ends[pick(6)];
      } else if (pieces) {
        const std::size_t part = 1 + pick(static_cast<int>(length));
        std::string piece = pick(2) == 0 ? text.substr(0, part) : text.substr(length - part);
        for (char& ch : piece) {
          if (pick(density) == 0) ch = alphabet[pick(static_cast<int>(alphabet.size()))];
          if (std::isalpha(static_cast<unsigned char>(ch)) && pick(2) == 0) ch ^= 0x20;
        }
        bytes += piece;
      } else {
        bytes += pick(density) == 0 ? alphabet[pick(static_cast<int>(alphabet.size()))] : 'a';
      }
    }
    bytes.resize(size);
    const bool ignore_case = pick(2) == 0;
    const std::uint8_t mask = pick(3) == 0 ? 0x7F : 0xFF;
    const int row_size = pick(3) == 0 ? (pick(2) == 0 ? 8 : 16) : 0;
    const bool backward = pick(2) == 0;
    const auto start = static_cast<FilePos>(pick(static_cast<int>(size)));
    const auto line = static_cast<LineNumber>(1 + pick(100));

    // Every hit from the start on: each scan goes on just past the last
    // hit, with the line counter that hit gave.
    std::vector<SearchHit> hits[std::size(kVariants)];
    for (std::size_t variant = 0; variant < std::size(kVariants); ++variant) {
      const Variant& v = kVariants[variant];
      ScanFixture fx(bytes, 3, mask, row_size != 0, row_size == 0 ? 16 : row_size);
      const SearchPattern pattern(text, ignore_case, mask);
      SearchStart from{start, line};
      std::vector<SearchHit>& list = hits[variant];
      while (list.size() < 300 && from.pos >= 0 && from.pos < static_cast<FilePos>(size)) {
        const SearchHit hit =
            backward ? ScanBackward(fx.scan, fx.cache, pattern, from, v.skip, v.mode)
                     : ScanForward(fx.scan, fx.cache, pattern, from, v.skip, v.mode);
        if (!hit.found) break;
        list.push_back(hit);
        from = {backward ? hit.last_byte - static_cast<FilePos>(length) : hit.last_byte + 1,
                hit.line};
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": size " + std::to_string(size) +
                 " pattern '" + text + "'" + (pieces ? " in pieces" : "") +
                 (backward ? " backward" : "") +
                 (ignore_case ? " U" : "") + (mask == 0x7F ? " stripped" : "") +
                 " rows " + std::to_string(row_size) + " from " + std::to_string(start));
    for (std::size_t variant = 1; variant < std::size(kVariants); ++variant) {
      SCOPED_TRACE(kVariants[variant].name);
      ASSERT_EQ(hits[variant].size(), hits[0].size());
      for (std::size_t i = 0; i < hits[0].size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i));
        ASSERT_EQ(hits[variant][i].last_byte, hits[0][i].last_byte);
        ASSERT_EQ(hits[variant][i].line_start, hits[0][i].line_start);
        ASSERT_EQ(hits[variant][i].line, hits[0][i].line);
      }
    }
    found += static_cast<int>(hits[0].size());
  }
  EXPECT_GT(found, 10000) << "the generated files should hold many hits";
}

}  // namespace
}  // namespace fvx
