// The search scan over bytes in memory: what the pass finds and how it
// numbers the found line, as a table; matches that cross a page edge; and
// the plain byte-by-byte pass and the fast path against a plain reference
// on generated files.
#include <gtest/gtest.h>

#include <algorithm>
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

// Checks which occurrence a search scan returns and which line or hex row it reports, forward and
// backward. A ScanFixture supplies the scanner and cache, a SearchPattern is built with the same
// mask as the fixture's layout, and a SearchStart pairs a position with the number of the line
// holding it, because the scan counts lines from that number. The hit's line belongs to the first
// byte of the match, while last_byte is where the match ends. Cases run with the skip flag off and
// on and must give the same result. In the generated test, Reference works out the expected hits,
// and each hit decides where the next scan starts.
struct ScanCase {
  const char* what;
  std::string bytes;
  std::string pattern;
  bool backward = false;
  bool ignore_case = false;
  std::uint8_t mask = 0xFF;
  int row_size = 0;            // 0: text display, else hex rows of that size
  SearchStart start{0, 1};     // backward: start.pos -1 means the last byte
  // Rows that expect no hit end with this field; the three below keep their defaults and are not
  // compared.
  bool found = true;
  FilePos line_start = 0;
  LineNumber line = 1;
  // The match begins at last_byte - pattern length + 1: "ab" in "aab" ends at 2 and so begins at
  // 1.
  FilePos last_byte = 0;
};

std::string Describe(const ScanCase& c) {
  std::string text = std::string(c.what) + ": pattern '" + c.pattern + "' in '";
  for (const char ch : c.bytes) {
    // A plain char may be signed, and a byte such as 0x8D would then be negative and fail the
    // range test for the wrong reason.
    const auto byte = static_cast<unsigned char>(ch);
    text += byte >= 32 && byte < 127 ? std::string(1, ch) : "\\x" + std::to_string(byte);
  }
  return text + "'";
}

// The plain pass, the fast path, and the fast path in chunks on worker
// threads (chunks of a few bytes, so that hits, partial matches and line
// ends meet chunk edges everywhere; on the calling thread, on one worker
// and on eight).
struct Variant {
  const char* name;
  bool skip;
  int workers = -1;  // -1: no chunks
  FilePos chunk_bytes = 0;
  FilePos near = 0;  // looked at on the calling thread first

  void SetUp(ScanFixture& fx) const {
    if (workers < 0) return;
    fx.UseWorkers(workers, chunk_bytes);
    ChunkPlan plan = fx.scan.GetChunkPlan();
    plan.near_bytes = near;
    fx.scan.SetChunkPlan(plan);
  }
};
constexpr Variant kVariants[] = {
    {"plain pass", false},
    {"fast path", true},
    {"chunks on the calling thread", true, 0, 5},
    {"chunks on one worker", true, 1, 3},
    {"chunks on eight workers", true, 8, 7},
    {"a look near the start, then chunks", true, 8, 7, 9},
};

SearchHit Scan(const ScanCase& c, const Variant& v) {
  ScanFixture fx(c.bytes, 4, c.mask, c.row_size != 0, c.row_size == 0 ? 16 : c.row_size);
  v.SetUp(fx);
  const SearchPattern pattern(c.pattern, c.ignore_case, c.mask);
  SearchStart start = c.start;
  if (c.backward && start.pos < 0) start.pos = static_cast<FilePos>(c.bytes.size()) - 1;
  return c.backward ? ScanBackward(fx.scan, fx.cache, pattern, start, v.skip)
                    : ScanForward(fx.scan, fx.cache, pattern, start, v.skip);
}

TEST(SearchScan, FindsTheFirstOccurrenceOnTheLineOfItsFirstByte) {
  // Lines start at 0, 4 and 8, and the last byte is at 9; the start pairs {4, 2} and {8, 3} in the
  // cases rely on this.
  const std::string numbered = "l1\r\nl2\r\nl3";
  constexpr bool kBack = true;
  // Where the bytes hold no line end, the line stays 1 with start 0 and last_byte alone tells
  // which occurrence was taken: "abcab" in "abcabcab" ends at 4 forward and at 7 backward.
  const ScanCase cases[] = {
      // Near misses: a partial match that fails keeps what can still begin
      // an occurrence.
      {"'ab' after a lone 'a'", "aab", "ab", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 2},
      {"'aab' in 'aaab'", "aaab", "aab", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 3},
      {"'aab' in 'waaab'", "waaab", "aab", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 4},
      {"'abac' in 'ababac'", "ababac", "abac", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 5},
      {"'abab' in 'abaabab'", "abaabab", "abab", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 6},
      {"'aaaa' in 'aaabaaaa'", "aaabaaaa", "aaaa", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 7},
      {"'abcab' overlapping itself", "abcabcab", "abcab", false, false, 0xFF, 0, {0, 1},
       true, 0, 1, 4},
      {"a run one short, then the hit", "aaaaaaa aaaaaaaab", "aaaaaaab", false, false, 0xFF, 0,
       {0, 1}, true, 0, 1, 16},
      {"near misses with U", "xAaAB", "aab", false, true, 0xFF, 0, {0, 1}, true, 0, 1, 4},
      {"near misses with bit 7 stripped", "x\xE1\xE1" "a\xE2", "aab", false, false, 0x7F, 0,
       {0, 1}, true, 0, 1, 4},
      {"backward 'abb' in 'abbb'", "abbb", "abb", kBack, false, 0xFF, 0, {-1, 1}, true, 0, 1, 2},
      {"backward 'aab' in 'waaab'", "waaab", "aab", kBack, false, 0xFF, 0, {-1, 1},
       true, 0, 1, 4},
      {"backward 'caba' in 'cababa'", "cababa", "caba", kBack, false, 0xFF, 0, {-1, 1},
       true, 0, 1, 3},
      {"backward 'abcab' overlapping itself", "abcabcab", "abcab", kBack, false, 0xFF, 0,
       {-1, 1}, true, 0, 1, 7},
      {"backward 'aaaa' in 'aaaabaaa'", "aaaabaaa", "aaaa", kBack, false, 0xFF, 0, {-1, 1},
       true, 0, 1, 3},
      {"backward to position 0", "abcdef", "abc", kBack, false, 0xFF, 0, {-1, 1}, true, 0, 1, 2},
      {"not there", "abcabd", "abcd", false, false, 0xFF, 0, {0, 1}, false},
      {"not there backward", "abcabd", "abcd", kBack, false, 0xFF, 0, {-1, 1}, false},
      // Case and bit 7.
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
      // The found line holds the hit's first byte.
      {"one byte at a line's first byte", "ab\r\ncd", "c", false, false, 0xFF, 0, {0, 1},
       true, 4, 2, 4},
      {"one byte at a line's first byte, backward", "ab\r\ncd", "c", kBack, false, 0xFF, 0,
       {5, 2}, true, 4, 2, 4},
      {"two bytes from a line's first byte", "ab\r\ncd", "cd", false, false, 0xFF, 0, {0, 1},
       true, 4, 2, 5},
      {"two bytes from a line's first byte, backward", "ab\r\ncd", "cd", kBack, false, 0xFF, 0,
       {5, 2}, true, 4, 2, 5},
      {"one byte on the first line", "ab\r\ncd", "a", kBack, false, 0xFF, 0, {5, 2},
       true, 0, 1, 0},
      {"a hit that begins with a line end is on the line it ends", "ab\r\ncd", "\r\ncd",
       false, false, 0xFF, 0, {0, 1}, true, 0, 1, 5},
      {"the same backward", "ab\r\ncd", "\r\n", kBack, false, 0xFF, 0, {4, 2}, true, 0, 1, 3},
      {"a line feed after its return is on that line", "ab\r\ncd", "\ncd", kBack, false, 0xFF,
       0, {5, 2}, true, 0, 1, 5},
      {"an empty line counts", "x\r\n\r\nyz", "yz", false, false, 0xFF, 0, {0, 1}, true, 5, 3, 6},
      {"a hit on an empty line's return", "x\r\r\ny", "\r\ny", false, false, 0xFF, 0, {0, 1},
       true, 2, 2, 4},
      {"the same backward", "x\r\r\ny", "\r\ny", kBack, false, 0xFF, 0, {-1, 3}, true, 2, 2, 4},
      {"a second line feed begins the next line", "a\r\n\nb", "b", false, false, 0xFF, 0,
       {0, 1}, true, 3, 2, 4},
      {"the same backward", "a\r\n\nb", "b", kBack, false, 0xFF, 0, {-1, 2}, true, 3, 2, 4},
      {"backward from an empty line at the top", "ab\r\r\ncd", "ab", kBack, false, 0xFF, 0,
       {3, 2}, true, 0, 1, 1},
      {"a lone carriage return ends a line", "a\rbc", "bc", false, false, 0xFF, 0, {0, 1},
       true, 2, 2, 3},
      {"a lone line feed does not", "a\nbc", "bc", false, false, 0xFF, 0, {0, 1}, true, 0, 1, 3},
      // One byte: the vector rounds run to the page's end.
      {"a page full of carriage returns counts every one", std::string(5000, '\r') + "xy", "x",
       false, false, 0xFF, 0, {0, 1}, true, 5000, 5001, 5000},
      {"backward over a page full of carriage returns",
       std::string("x") + std::string(5000, '\r') + "z", "x", kBack, false, 0xFF, 0, {-1, 5001},
       true, 0, 1, 0},
      {"backward, a line end split over a page edge", std::string(4095, 'x') + "\r\nab", "ab",
       kBack, false, 0xFF, 0, {-1, 2}, true, 4097, 2, 4098},
      {"forward from a later line", numbered, "l3", false, false, 0xFF, 0, {4, 2}, true, 8, 3, 9},
      {"backward counts lines down", numbered, "l1", kBack, false, 0xFF, 0, {8, 3}, true, 0, 1, 1},
      {"backward to the middle line", numbered, "l2", kBack, false, 0xFF, 0, {8, 3},
       true, 4, 2, 5},
      {"backward from the top row's first byte only", numbered, "l3", kBack, false, 0xFF, 0,
       {8, 3}, false},
      // Hex display: rows of the match's first byte.
      {"hex: a hit at 0x25 is on the row at 0x20, row 3", std::string(0x25, '.') + "XY....",
       "XY", false, false, 0xFF, 16, {0, 1}, true, 0x20, 3, 0x26},
      {"hex: one byte at 0x25", std::string(0x25, '.') + "X.", "X",
       false, false, 0xFF, 16, {0, 1}, true, 0x20, 3, 0x25},
      {"hex: the row where the match begins", std::string(0x1F, '.') + "XY..", "XY",
       false, false, 0xFF, 16, {0, 1}, true, 0x10, 2, 0x20},
      {"hex: a near miss over a row start", std::string(0x1E, '.') + "aaab", "aab",
       false, false, 0xFF, 16, {0, 1}, true, 0x10, 2, 0x21},
      {"hex: narrow rows", std::string(0x25, '.') + "XY", "XY", false, false, 0xFF, 8, {0, 1},
       true, 0x20, 5, 0x26},
      {"hex backward", std::string(0x25, '.') + "XY" + std::string(8, '.'), "XY",
       kBack, false, 0xFF, 16, {-1, 3}, true, 0x20, 3, 0x26},
      {"hex backward over a row start", std::string(0x1F, '.') + "XY" + std::string(0x20, '.'),
       "XY", kBack, false, 0xFF, 16, {-1, 5}, true, 0x10, 2, 0x20},
      {"hex backward near miss", std::string(0x1F, '.') + "abbb" + std::string(0x10, '.'),
       "abb", kBack, false, 0xFF, 16, {-1, 4}, true, 0x10, 2, 0x21},
  };
  for (const ScanCase& c : cases) {
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(Describe(c) + (c.backward ? " backward" : "") + " (" + v.name + ")");
      const SearchHit hit = Scan(c, v);
      // Fatal, because the remaining fields say nothing useful when the scan and the case disagree
      // on whether there is a hit.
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
  // just before the edge still counts. The near misses put the failed
  // partial match and the hit on both sides of the edge.
  struct EdgeCase {
    std::string placed;
    std::string pattern;
    FilePos first;  // of the hit, from where `placed` goes
  };
  const EdgeCase cases[] = {{"abcd", "abcd", 0}, {"aaab", "aab", 1}, {"ababac", "abac", 2},
                            {"abbb", "abb", 0}};
  for (const EdgeCase& e : cases) {
    for (const FilePos at : {4090, 4093, 4094, 4095, 4096}) {
      std::string bytes(3 * 4096, 'x');
      bytes[4000] = '\r';
      bytes[4001] = '\n';
      bytes.replace(static_cast<std::size_t>(at), e.placed.size(), e.placed);
      const FilePos first = at + e.first;
      const auto last = first + static_cast<FilePos>(e.pattern.size()) - 1;
      for (const Variant& v : kVariants) {
        SCOPED_TRACE("'" + e.pattern + "' in '" + e.placed + "' at " + std::to_string(at) + " " +
                     v.name);
        ScanFixture fx(bytes, 2);
        v.SetUp(fx);
        const SearchPattern pattern(e.pattern, false, 0xFF);
        SearchHit hit = ScanForward(fx.scan, fx.cache, pattern, {0, 1}, v.skip);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.last_byte, last);
        EXPECT_EQ(hit.line_start, 4002);
        EXPECT_EQ(hit.line, 2);
        hit = ScanBackward(fx.scan, fx.cache, pattern, {3 * 4096 - 1, 2}, v.skip);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.last_byte, last);
        EXPECT_EQ(hit.line_start, 4002);
        EXPECT_EQ(hit.line, 2);
      }
    }
  }
}

// Every occurrence of the pattern in `bytes` by the definition: each of its
// bytes compared where it lies. And the lines as NextLine walks them.
struct Reference {
  std::vector<FilePos> firsts;  // where occurrences begin, ascending
  std::vector<FilePos> starts;  // line starts, from 0
  // Takes the occurrences from the bytes themselves and the line starts from the fixture's
  // scanner, which it moves to the end of the file.
  Reference(ScanFixture& fx, const std::string& bytes, const SearchPattern& pattern) {
    const auto m = static_cast<std::size_t>(pattern.Length());
    // Written as a sum because both values are unsigned: bytes.size() - m would wrap round for a
    // file shorter than the pattern. Each position is tried, so overlapping occurrences are all
    // kept.
    for (std::size_t i = 0; i + m <= bytes.size(); ++i) {
      bool all = true;
      for (std::size_t j = 0; j < m && all; ++j) {
        // The pattern judges single bytes here too, so this reference checks where matches lie;
        // the mask and case rules have their own cases in the table above.
        all = pattern.Matches(static_cast<std::uint8_t>(bytes[i + j]), static_cast<int>(j));
      }
      if (all) firsts.push_back(static_cast<FilePos>(i));
    }
    // ForwardStarts also appends the position after the last byte, so the list has one entry more
    // than there are lines. The choice of the next forward start uses it.
    starts = fx.ForwardStarts();
  }
  // The number of the line holding `pos`, from 1, and its start.
  LineNumber LineOf(FilePos pos) const {
    return static_cast<LineNumber>(std::upper_bound(starts.begin(), starts.end(), pos) -
                                   starts.begin());
  }
  // Needs pos to be 0 or more. The first start is 0, so LineOf then gives at least 1 and the index
  // cannot wrap.
  FilePos StartOf(FilePos pos) const { return starts[LineOf(pos) - 1u]; }
};

// Generated files in several kinds, so that partial matches of every
// length, restarts and the line bookkeeping meet every page position:
// short lines over a small alphabet rich in case pairs and bytes that fold
// or strip, with every kind of line end, in both conventions; patterns with repeated starts in
// files made of their pieces; and phrases of common words with a rare
// tail in files of those words. Each scan goes on from just before or
// after its last hit; the plain pass and the fast path both must give what
// the reference gives.
TEST(SearchScan, PlainPassAndFastPathFindEveryOccurrence) {
  std::mt19937 random(2023);
  const std::string alphabet = "aAbB\r\n \x82\x90\xC1\xE1\x8D";
  const char* const line_ends[] = {"\r\n", "\r", "\n", "\r\r\n", "\r\n\n", "\x8D"};
  const char* const repeated[] = {"aab", "abab", "aaaa", "abcab", "aaaaaaab", "abac", "aabaab"};
  const char* const words[] = {"the ", "connection ", "timeout ", "to ", "server ", "at ",
                               "2024-03-15T12:00:00 ", "xq9931 "};
  auto pick = [&](int n) { return static_cast<std::size_t>(random() % static_cast<unsigned>(n)); };
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const int kind = static_cast<int>(pick(4));  // letters, pieces, repeated starts, words
    const std::size_t size = 1 + pick(3 * 4096);
    std::string text;
    if (kind == 2) {
      text = repeated[pick(static_cast<int>(std::size(repeated)))];
    } else if (kind == 3) {
      const std::size_t count = 1 + pick(4);
      for (std::size_t i = 0; i < count; ++i) text += words[pick(6)];
      text += pick(2) == 0 ? "xq9931" : "timeout";
    } else {
      const std::size_t length = kind == 1 ? 2 + pick(12) : 1 + pick(pick(4) == 0 ? 30 : 6);
      for (std::size_t i = 0; i < length; ++i) {
        if (kind == 1) {
          text += i > 0 && pick(4) == 0 ? text[pick(static_cast<int>(i))]
                                        : alphabet[pick(static_cast<int>(alphabet.size()))];
        } else {
          text += pick(3) == 0 ? alphabet[pick(static_cast<int>(alphabet.size()))] : 'a';
        }
      }
      if (kind == 1 && pick(2) == 0) text[pick(static_cast<int>(length))] = text[0];
      if (kind == 1 && pick(2) == 0) text[pick(static_cast<int>(length))] = text[length - 1];
    }
    text.resize(std::min<std::size_t>(text.size(), SearchPattern::kMaxLength));
    const std::size_t length = text.size();
    const int density = 1 + static_cast<int>(pick(20));
    const int line_length = 1 + static_cast<int>(pick(40));
    std::string bytes;
    while (bytes.size() < size) {
      if (pick(line_length) == 0) {
        bytes += line_ends[pick(6)];
      } else if (kind == 1 || kind == 2) {
        const std::size_t part = 1 + pick(static_cast<int>(length));
        std::string piece = pick(2) == 0 ? text.substr(0, part) : text.substr(length - part);
        for (char& ch : piece) {
          if (pick(density) == 0) ch = alphabet[pick(static_cast<int>(alphabet.size()))];
          if (std::isalpha(static_cast<unsigned char>(ch)) && pick(2) == 0) ch ^= 0x20;
        }
        bytes += piece;
      } else if (kind == 3) {
        bytes += pick(density * 4) == 0 ? text : words[pick(static_cast<int>(std::size(words)))];
      } else {
        bytes += pick(density) == 0 ? alphabet[pick(static_cast<int>(alphabet.size()))] : 'a';
      }
    }
    bytes.resize(size);
    const bool ignore_case = pick(2) == 0;
    const std::uint8_t mask = pick(3) == 0 ? 0x7F : 0xFF;
    const int row_size = pick(3) == 0 ? (pick(2) == 0 ? 8 : 16) : 0;
    const bool backward = pick(2) == 0;
    const LineEndStyle style = pick(3) == 0 ? LineEndStyle::kUnix : LineEndStyle::kDos;
    const auto from = static_cast<FilePos>(pick(static_cast<int>(size)));

    SCOPED_TRACE("round " + std::to_string(round) + ": size " + std::to_string(size) +
                 " pattern '" + text + "' kind " + std::to_string(kind) +
                 (backward ? " backward" : "") + (ignore_case ? " U" : "") +
                 (mask == 0x7F ? " stripped" : "") +
                 (style == LineEndStyle::kUnix ? " Unix" : "") + " rows " + std::to_string(row_size) +
                 " from " + std::to_string(from));
    const SearchPattern pattern(text, ignore_case, mask);
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(v.name);
      ScanFixture fx(bytes, 3, mask, row_size != 0, row_size == 0 ? 16 : row_size, style);
      const Reference ref(fx, bytes, pattern);
      // (Chunks of a page or so, and fewer scans: each starts its threads.)
      const Variant chunked{v.name, v.skip, v.workers, v.chunk_bytes * 600, v.near * 300};
      chunked.SetUp(fx);
      const int scans = v.workers >= 0 ? 12 : 300;
      auto line_of = [&](FilePos pos) {
        return row_size != 0 ? static_cast<LineNumber>(pos / row_size + 1) : ref.LineOf(pos);
      };
      auto start_of = [&](FilePos pos) {
        return row_size != 0 ? pos - pos % row_size : ref.StartOf(pos);
      };
      // Forward in text display a scan starts at a line start.
      FilePos pos = backward || row_size != 0 ? from : ref.StartOf(from);
      for (int hits = 0; hits < scans && pos >= 0 && pos < static_cast<FilePos>(size); ++hits) {
        SCOPED_TRACE("scan from " + std::to_string(pos));
        const SearchStart start{pos, line_of(pos)};
        const SearchHit hit = backward ? ScanBackward(fx.scan, fx.cache, pattern, start, v.skip)
                                       : ScanForward(fx.scan, fx.cache, pattern, start, v.skip);
        // The reference: the first occurrence at or after the start, or the
        // last one that ends at or before it.
        const auto m = static_cast<FilePos>(length);
        FilePos first = -1;
        if (backward) {
          const auto it = std::upper_bound(ref.firsts.begin(), ref.firsts.end(), pos - m + 1);
          if (it != ref.firsts.begin()) first = *(it - 1);
        } else {
          const auto it = std::lower_bound(ref.firsts.begin(), ref.firsts.end(), pos);
          if (it != ref.firsts.end()) first = *it;
        }
        ASSERT_EQ(hit.found, first >= 0);
        if (!hit.found) break;
        ASSERT_EQ(hit.last_byte, first + m - 1);
        ASSERT_EQ(hit.line_start, start_of(first));
        ASSERT_EQ(hit.line, line_of(first));
        ++found;
        if (backward) {
          pos = hit.last_byte - 1;
        } else if (row_size != 0) {
          pos = first + 1;
        } else {
          const auto next = std::upper_bound(ref.starts.begin(), ref.starts.end(), first);
          pos = next == ref.starts.end() ? -1 : *next;
        }
      }
    }
  }
  EXPECT_GT(found, 10000) << "the generated files should hold many hits";
}

}  // namespace
}  // namespace fvx
