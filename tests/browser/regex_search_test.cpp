// The search's R option on a Browser: what a pattern finds (anchors,
// classes, alternation, case, UTF-8 and code page 437 text, lines across
// page edges and longer than a matching window, both ends of the file,
// backward), its errors (a bad pattern, a runaway one, unknown option
// letters), where it stays literal, and the hit's cells on the found row.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "browser/hit_cells.h"
#include "browser/regex_prefilter.h"
#include "browser_fixture.h"
#include "eager_chunk_plan.h"

namespace fvx::browser_test {
namespace {

using namespace std::string_literals;

constexpr Attr kTextAttr = 0x10;
constexpr Attr kFoundAttr = 0x15;
constexpr Attr kFrameAttr = 0x12;  // the frame pair: cut marks
constexpr Attr kHitAttr = 0x51;  // found, foreground and background swapped

class RegexSearchTest : public BrowserTest {
 protected:
  // The prompts answer `text`, then each of `options` in turn (the last
  // one again if asked more often); the defaults shown are kept.
  void Answer(std::string text, std::vector<std::string> options) {
    text_ = std::move(text);
    options_ = std::move(options);
    shown_options_.clear();
    B().SetPromptHook([this](std::uint16_t id, const std::string&, bool, bool, int,
                             std::string& answer) {
      if (id != prompt_id::kOptions) {
        answer = text_;
        return true;
      }
      shown_options_.push_back(answer);
      const std::size_t n = std::min(shown_options_.size(), options_.size()) - 1;
      answer = options_[n];
      return true;
    });
  }
  void Search(const std::string& text, const std::string& options) {
    Answer(text, {options});
    B().Search(true);
  }
  void Open(const std::string& bytes, Charset charset = Charset::kCp437,
            std::int32_t budget = 8 * kPageCost) {
    browser_.reset();
    dos_.reset();
    session_.reset();
    reports_.clear();
    Start(kShellArea, budget);
    B().SetCharsetChoice(charset == Charset::kUtf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437);
    View(bytes);
  }

  // Long scans in chunks of `chunk_bytes` on `workers` threads, however
  // short the file.
  void UseWorkers(int workers, FilePos chunk_bytes) {
    B().State().scan.SetChunkPlan(test::EagerChunkPlan(workers, chunk_bytes));
  }

  std::string text_;
  std::vector<std::string> options_;
  std::vector<std::string> shown_options_;
};

struct FindCase {
  const char* what;
  std::string bytes;
  std::string pattern;
  std::string options;
  Charset charset = Charset::kCp437;
  LineNumber from_line = 1;
  // The hit: its line, its line's first byte, its bytes [begin, end);
  // line 0 for none.
  LineNumber line = 0;
  FilePos line_start = 0;
  FilePos begin = 0;
  FilePos end = 0;
};

TEST_F(RegexSearchTest, WhatAPatternFinds) {
  const std::string log =
      "12:00 request served in 12 ms\r\n"      // 0
      "12:01 job done, took 345ms in all\r\n"  // 31
      "12:02 took a while\r\n";                // 66
  const std::string across = std::string(4090, '.') + "\r\nab needle123 cd\r\n";  // 4092
  std::string near_misses;  // "took 12us" on 2000 lines: the literal without the match
  for (int i = 0; i < 2000; ++i) near_misses += "took 12us\r\n";
  const auto far = static_cast<FilePos>(near_misses.size());
  const FindCase cases[] = {
      {"a class with a literal", log, "took [0-9]+ms", "RG", Charset::kCp437, 1, 2, 31, 47, 57},
      {"far down, past lines the literal is on: the line counted", near_misses + "x took 5ms\r\n",
       "took [0-9]+ms", "RG", Charset::kCp437, 1, 2001, far, far + 2, far + 10},
      {"the same, Unix lines", "took 1us\ntook 2us\nx took 5ms\n", "took [0-9]+ms", "RG",
       Charset::kCp437, 1, 3, 18, 20, 28},
      {"backward past them", "x took 5ms\r\n" + near_misses, "took [0-9]+ms", "RGB",
       Charset::kCp437, 1, 1, 0, 2, 10},
      {"line by line, far down", near_misses + "x took 5ms\r\n", "[t]ook [0-9]+ms", "RG",
       Charset::kCp437, 1, 2001, far, far + 2, far + 10},
      {"^ is a line's start, not the file's", "ab\r\nba\r\n", "^b", "RG", Charset::kCp437, 1, 2, 4,
       4, 5},
      {"$ is a line's end, before its CR LF", "ab\r\nba\r\n", "a$", "RG", Charset::kCp437, 1, 2,
       4, 5, 6},
      {"$ before an LF of a Unix line", "ab\nba\n", "a$", "RG", Charset::kCp437, 1, 2, 3, 4, 5},
      {"the pattern sees no line end", "a\r\nb\r\n", "a\\sb", "RG", Charset::kCp437, 1, 0},
      {"alternation: the first line that holds either", "cat\r\nbird dog\r\n", "dog|bird", "RG",
       Charset::kCp437, 1, 2, 5, 5, 9},
      {"U ignores case", "an ERROR here\r\n", "error", "RGU", Charset::kCp437, 1, 1, 0, 3, 8},
      {"without U case counts", "an ERROR here\r\n", "error", "RG", Charset::kCp437, 1, 0},
      {"(?i) in the pattern, a rare letter looked for", "x\r\nTOOK 5MZ\r\n", "(?i)took [0-9]mz",
       "RG", Charset::kCp437, 1, 2, 3, 3, 11},
      {"a line across a page edge, matched line by line", std::string(4090, '.') +
       "\r\nab needle123 cd\r\n", "[n]eedle[0-9]+", "RG", Charset::kCp437, 1, 2, 4092, 4095, 4104},
      {"from the view: the second row on", "hit\r\nhit\r\n", "h.t", "R", Charset::kCp437, 1, 2,
       5, 5, 8},
      {"a match at the file's first byte", "abc", "^a", "RG", Charset::kCp437, 1, 1, 0, 0, 1},
      {"a match at the file's last byte", "ab\r\nxyz", "z$", "RG", Charset::kCp437, 1, 2, 4, 6,
       7},
      {"a line across a page edge", across, "needle[0-9]+", "RG", Charset::kCp437, 1, 2, 4092,
       4095, 4104},
      {"UTF-8: a dot is one character", "caf\xC3\xA9!\r\n", "f.!", "RG", Charset::kUtf8, 1, 1, 0,
       2, 6},
      {"UTF-8: a character in the pattern, repeated", "x\r\ncaf\xC3\xA9\xC3\xA9 ok\r\n",
       "\xC3\xA9+ ok", "RG", Charset::kUtf8, 1, 2, 3, 6, 13},
      {"UTF-8: U folds letters beyond ASCII", "x\r\n\xC3\x89T\xC3\x89\r\n", "\xC3\xA9t\xC3\xA9",
       "RGU", Charset::kUtf8, 1, 2, 3, 3, 8},
      {"UTF-8: invalid bytes in the text are no error", "\xFF\xFExx\xC3\r\n", "x+", "RG",
       Charset::kUtf8, 1, 1, 0, 2, 4},
      {"code page 437: a dot is one byte", "caf\xC3\xA9!\r\n", "f..!", "RG", Charset::kCp437, 1, 1,
       0, 2, 6},
      {"code page 437: no dot for two bytes", "caf\xC3\xA9!\r\n", "f.!", "RG", Charset::kCp437, 1,
       0},
      {"backward: the last match before the view", "find\r\nx\r\nfind\r\nx\r\nfind\r\n",
       "f[a-z]+d", "RB", Charset::kCp437, 5, 3, 9, 9, 13},
      {"backward: the view's own line is not searched", "find\r\nfind\r\n", "find", "RB",
       Charset::kCp437, 2, 1, 0, 0, 4},
      {"backward: the line's last match", "a1 a2 a3\r\nz\r\n", "a[0-9]", "RB", Charset::kCp437, 2,
       1, 0, 6, 8},
      {"backward G: from the end, the last line without a line end", "a1\r\nb2\r\nc3", "[a-z]3",
       "RGB", Charset::kCp437, 1, 3, 8, 8, 10},
      {"backward G: at the file's first byte", "abc\r\nx\r\n", "^a", "RGB", Charset::kCp437, 1,
       1, 0, 0, 1},
  };
  // On the calling thread, and in chunks of a few bytes on one worker and
  // on eight, so that lines and matches meet chunk edges everywhere.
  for (const int workers : {-1, 1, 8}) {
  for (const FindCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (workers < 0 ? "" : ", workers " + std::to_string(workers)));
    Open(c.bytes, c.charset);
    if (workers >= 0) UseWorkers(workers, workers == 1 ? 5 : 61);
    B().GoToLine(c.from_line);
    Search(c.pattern, c.options);
    if (c.line == 0) {
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0].message, "Search string not found");
      EXPECT_EQ(B().TopLine(), c.from_line);
      continue;
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
    EXPECT_EQ(B().TopLine(), c.line);
    EXPECT_EQ(B().TopPos(), c.line_start);
    EXPECT_EQ(F().found_pos, c.line_start);
    EXPECT_EQ(F().found_begin, c.begin);
    EXPECT_EQ(F().found_end, c.end);
  }
  }
}

// Generated files searched forward on the calling thread and on the
// workers: the same hit, line and line start every time, with and without
// the literal the scan looks for first, over both line-end conventions
// and bit 7 stripping.
TEST_F(RegexSearchTest, TheWorkersFindWhatOneThreadFinds) {
  std::mt19937 random(77);
  const char* const pieces[] = {"ab", "a1c", "ab12c", " ", "x", "\r\n", "\r", "\n", "\xE1" "b", "q z"};
  const char* const patterns[] = {"ab[0-9]+c", "[a]b[0-9]+c", "^x", "x$", "(?i)Q.Z", "ab|1c"};
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    const std::size_t size = 1 + random() % 3000;
    while (bytes.size() < size) bytes += pieces[random() % std::size(pieces)];
    const std::string pattern = patterns[random() % std::size(patterns)];
    const bool strip = random() % 3 == 0;
    const bool other_ends = random() % 3 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + pattern + (strip ? ", stripped" : "") +
                 (other_ends ? ", other line ends" : ""));
    struct Hit {
      FilePos pos, begin, end;
      LineNumber line;
      std::size_t reports;
      bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits[2];
    for (int run = 0; run < 2; ++run) {
      Open(bytes);
      if (strip) B().ToggleHighBit();
      if (other_ends) B().ToggleLineEnds();
      if (run == 1) UseWorkers(random() % 2 == 0 ? 1 : 8, 7 + random() % 90);
      for (int step = 0; step < 30; ++step) {
        Search(pattern, step == 0 ? "RG" : "R");
        hits[run].push_back({B().TopPos(), F().found_begin, F().found_end, B().TopLine(), reports_.size()});
        if (!reports_.empty()) break;
      }
    }
    EXPECT_EQ(hits[1], hits[0]);
  }
}

TEST_F(RegexSearchTest, LinesLongerThanAMatchingWindow) {
  // One line of 2 MiB of a's with digits near the first window's end; the
  // cache is 8 pages, so the line is read through it many times.
  const std::int64_t window = std::int64_t{1} << 20;
  std::string line(2 * static_cast<std::size_t>(window), 'a');
  line.replace(static_cast<std::size_t>(window - 3), 8, "12345678");
  const std::string bytes = "x\r\n" + line + "!\r\n";
  const FilePos at = static_cast<FilePos>(3 + window - 3);
  struct Case {
    const char* what;
    std::string pattern;
    std::string options;
    FilePos begin;
    FilePos end;
  };
  const Case cases[] = {
      {"a match across the windows' edge", "a1[0-9]+8", "RG", at - 1, at + 8},
      {"a match that needs more than a window", "^a+1", "RG", 3, at + 1},
      {"a lookbehind before the next window's start", "(?<=a)12345678", "RG", at, at + 8},
      {"$ only at the line's real end", "a!$", "RG", 3 + 2 * static_cast<FilePos>(window) - 1,
       3 + 2 * static_cast<FilePos>(window) + 1},
      {"backward: the line's last match", "a[0-9]", "RGB", at - 1, at + 1},
  };
  Open(bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports_.clear();
    Search(c.pattern, c.options);
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
    EXPECT_EQ(B().TopLine(), 2);
    EXPECT_EQ(F().found_begin, c.begin);
    EXPECT_EQ(F().found_end, c.end);
  }
}

TEST_F(RegexSearchTest, ErrorsLeaveTheViewAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string pattern;
    StatusCode code;
    std::string message;
  };
  const Case cases[] = {
      {"a pattern that does not compile", "abc\r\n", "ab(c", 27105,
       "Bad pattern: missing closing parenthesis at column 5"},
      {"the column counts characters in UTF-8", "abc\r\n", "\xC3\xA9\xC3\xA9[", 27105,
       "Bad pattern: missing terminating ] for character class at column 4"},
      {"a pattern that backtracks without end", "x\r\n" + std::string(20000, 'a') + "!\r\n",
       "(a+)+$", 27106, "Pattern too complex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("top\r\n" + NumberedLines(40) + c.bytes, Charset::kUtf8);
    B().GoToLine(3);
    Search(c.pattern, "R");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].code, c.code);
    EXPECT_EQ(reports_[0].message, c.message);
    EXPECT_EQ(B().Status(), 0) << "cleared by its report";
    EXPECT_EQ(B().TopLine(), 3);
    EXPECT_EQ(F().found_pos, -1);
    EXPECT_EQ(TextRowTrimmed(1), "line 2");
  }
}

TEST_F(RegexSearchTest, UnknownOptionsAreToldAndAskedAgain) {
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {{"RX", "R"}, {"Unknown option X: U, B, G and R are known"}},
      {{"ub?", "u q", "ug"},
       {"Unknown option ?: U, B, G and R are known", "Unknown option q: U, B, G and R are known"}},
      {{"r g u"}, {}},  // blanks are no options
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    Open("b\r\nfind\r\n");
    Answer("find", c.answers);
    B().Search(true);
    std::vector<std::string> messages;
    for (const Report& report : reports_) messages.push_back(report.message);
    EXPECT_EQ(messages, c.messages);
    ASSERT_EQ(shown_options_.size(), c.answers.size());
    for (std::size_t i = 1; i < c.answers.size(); ++i) {
      EXPECT_EQ(shown_options_[i], c.answers[i - 1]) << "asked again with the answer as typed";
    }
    EXPECT_EQ(B().State().search_options, c.answers.back());
    EXPECT_EQ(B().TopLine(), 2);
  }
}

TEST_F(RegexSearchTest, HexDisplayAndByteSearchesStayLiteral) {
  Open("x\r\nab+\r\naab\r\n");
  B().ToggleHex();
  Search("ab+", "RG");
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(F().found_begin, 3) << "the bytes a, b, + in hex display";
  B().ToggleHex();

  // The shell's hexadecimal search: its text is bytes, whatever the options.
  B().State().search_options = "RG";
  Answer("ab+", {"RG"});
  B().Search(true, true);
  EXPECT_EQ(F().found_begin, 3);
  B().TopOfFile();
  B().Search(false);
  EXPECT_EQ(F().found_begin, 3) << "its repeat too";
  Search("ab+", "RG");
  EXPECT_EQ(F().found_begin, 3) << "a text search with R finds the pattern";
  EXPECT_EQ(F().found_end, 5);
}

TEST_F(RegexSearchTest, TheHitsCellsAreDrawnSwapped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string pattern;
    std::string options;
    int from_column;  // sideways scroll before the search
    bool hex;
    bool tabs;
    int hit_first;    // the hit's cells: [hit_first, hit_end) of the row, from 1
    int hit_end;
    int hit_first2 = 0;  // hex: the characters as well
    int hit_end2 = 0;
  };
  const Case cases[] = {
      {"text", "a took 12ms b\r\n", "took [0-9]+ms", "RG", 0, false, false, 3, 12},
      {"a literal search's hit", "a took 12ms b\r\n", "12", "G", 0, false, false, 8, 10},
      {"a hit at the window's right edge", std::string(100, '.') + "needle\r\n", "needle", "RG", 0,
       false, false, 74, 80},
      {"after a sideways scroll", "0123456789needle\r\n", "needle", "RG", 8, false, false, 3, 9},
      {"tabs expanded before the hit", "\tneedle\r\n", "needle", "RG", 0, false, true, 9, 15},
      {"hex: the pairs and the characters", "0123needle", "needle", "G", 0, true, false, 22, 39, 64,
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.bytes);
    if (c.hex) B().ToggleHex();
    if (c.from_column > 0) B().ScrollRight(c.from_column);
    if (c.tabs != B().OptionIsOn(bopt::kTabs)) B().ToggleOption(bopt::kTabs);
    Search(c.pattern, c.hex ? "G" : c.options);
    ASSERT_TRUE(reports_.empty()) << reports_.front().message;
    for (int col = 1; col <= 79; ++col) {
      if (col == 1 && !c.hex && B().ColOffset() > 0) {
        EXPECT_EQ(TextAttr(1, col), kFrameAttr) << "the mark of the text hidden at the left";
        continue;
      }
      const bool in_hit = (col >= c.hit_first && col < c.hit_end) ||
                          (col >= c.hit_first2 && col < c.hit_end2);
      EXPECT_EQ(TextAttr(1, col), in_hit ? kHitAttr : kFoundAttr) << "column " << col;
    }
    EXPECT_EQ(TextAttr(2, 1), kTextAttr);
  }
}

TEST(HitAttr, SwapsTheColoursOrReversesMonochrome) {
  struct Case {
    Attr found;
    bool monochrome;
    Attr hit;
  };
  const Case cases[] = {
      {0x1E, false, 0x61},  // yellow on blue: blue on brown
      {0x15, false, 0x51},
      {0x9E, false, 0xE1},  // blink stays
      {0x0F, true, 0x70},
      {0x07, true, 0x70},
      {0x70, true, 0x07},  // a found row in reverse: the hit is not
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitAttr(c.found, c.monochrome), c.hit) << std::hex << int{c.found};
  }
}

TEST(LiteralPrefix, OnlyWhatEveryMatchBeginsWith) {
  struct Case {
    std::string pattern;
    bool caseless;
    bool utf8;
    std::string prefix;
  };
  const Case cases[] = {
      {"took [0-9]+ms", false, false, "took "},
      {"took|made", false, false, ""},         // alternation anywhere
      {"abc+", false, false, "ab"},            // a quantified last character
      {"abc{2}", false, false, "ab"},
      {"ab?c", false, false, "a"},
      {"a\\.b\\d", false, false, "a.b"},       // an escaped mark is itself
      {"(?i)abc", false, false, ""},
      {"^abc", false, false, ""},
      {"caf\xC3\xA9+", false, true, "caf"},    // a quantified character goes whole
      {"caf\xC3\xA9s", false, true, "caf\xC3\xA9s"},
      {"caf\xC3\xA9", true, true, "caf"},      // caseless: ASCII only
      {"risk", true, true, "ri"},              // caseless UTF-8: s and k fold beyond ASCII
      {"risk", true, false, "risk"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiteralPrefix(c.pattern, c.caseless, c.utf8), c.prefix) << c.pattern;
  }
}

TEST(RequiredLiteral, TheLongestRunEveryMatchHolds) {
  struct Case {
    std::string pattern;
    bool caseless;
    bool utf8;
    std::string run;
  };
  const Case cases[] = {
      {"[0-9]{4}-[0-9]{2}-[0-9]{2}T99", false, false, "T99"},  // counts are no characters
      {"x[a-z]+panic: at", false, false, "panic: at"},
      {"ab(cdef)?gh", false, false, "ab"},      // a group may be left out
      {"abc(d|e)", false, false, ""},           // alternation anywhere
      {"ab\\.cd+e", false, false, "ab.c"},       // an escaped mark is itself; d+ repeats
      {"ab\\dcde", false, false, "cde"},         // \d is a class
      {"(?i)abcd", false, false, ""},
      {"q[xy]{2,}zzz{1,3}", false, false, "zz"},
      {"caf\xC3\xA9+ok", false, true, "caf"},     // a quantified character goes whole
      {"x.risk", true, true, "ri"},             // caseless UTF-8: s and k fold beyond ASCII
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequiredLiteral(c.pattern, c.caseless, c.utf8), c.run) << c.pattern;
  }
}

}  // namespace
}  // namespace fvx::browser_test
