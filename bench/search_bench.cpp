// Search over large files against grep, in the same run.
//
// The strings do not occur, so each search is a scan of the whole file
// (option G, asked through the prompt hook as a user would type it). Each
// figure is the best of a few runs taken in turns with grep, so both see
// the same load and a warm OS file cache. The backward searches start from
// the end of the file, whose line count the first run learns and the later
// runs reuse; the best run is therefore the scan alone.
//
// The strings are the hard cases for a scan that skips ahead: one that
// begins with a letter common in the text; two that begin with the pair
// that opens most lines of it; a near miss in a file of near misses; a
// timestamp that begins like every line of a log; a phrase of the log's
// common words with a rare tail; and high bytes in random data, searched in
// hex display as the hex search does.
#include "bench/search_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/measure.h"
#include "bench/search_answers.h"
#include "browser/browser.h"

namespace fvx {

namespace {

constexpr int kRuns = 5;

// A file of the lines `line` appends, in chunks of 1 MiB and more.
void Write(const std::filesystem::path& path, std::int64_t size,
           const std::function<void(std::string&)>& line) {
  WriteChunks(path, size, [&line](std::string& chunk) {
    while (chunk.size() < (1u << 20)) line(chunk);
  });
}

// One search beside its grep.
struct Case {
  std::string file;
  std::string label;
  std::string text;        // the string, as typed (hex pairs in hex display)
  std::string grep_text;   // the same bytes for grep, as octal escapes
  bool ignore_case = false;
  bool hex = false;
  double grep = 1e30, forward = 1e30, backward = 1e30;
};

// Octal escapes of `bytes` for the shell's printf.
std::string Octal(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", static_cast<unsigned char>(ch));
    out += text;
  }
  return out;
}

}  // namespace

void MakeSearchFiles(const std::filesystem::path& dir) {
  std::mt19937 random(2024);
  // A log: every line opens with a timestamp of the same day; the messages
  // are made of a few common words.
  const char* const messages[] = {
      "INFO worker %u: request timeout after %u ms, retry %u of 5",
      "WARN worker %u: connection to server %u closed after %u ms",
      "INFO worker %u: request for page %u served in %u ms",
      "DEBUG worker %u: cache hit for key %u after %u ms",
  };
  auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  Write(dir / "LOG.TXT", std::int64_t{256} << 20, [&](std::string& chunk) {
    char line[160];
    const int n = std::snprintf(line, sizeof line, "2024-03-15T%02u:%02u:%02u.%03uZ ",
                                below(24), below(60), below(60), below(1000));
    chunk.append(line, static_cast<std::size_t>(n));
    const int m = std::snprintf(line, sizeof line, messages[below(4)], below(16), below(30000),
                                below(5));
    chunk.append(line, static_cast<std::size_t>(m));
    chunk += "\r\n";
  });
  // Runs of seven a's between blanks and line ends: every run is a near
  // miss of "aaaaaaab".
  Write(dir / "NEAR.TXT", std::int64_t{128} << 20, [&](std::string& chunk) {
    for (int i = 0; i < 9; ++i) chunk += "aaaaaaa ";
    chunk += "aaaaaaa\r\n";
  });
}

void RunSearchBench(Browser& browser, const std::filesystem::path& dir) {
  SearchAnswers answers(browser);

  const std::string high = "\x9C\xE2\xB7\x81";
  std::vector<Case> cases = {
      {"TEXT.TXT", "a common first letter", "searching for a word", "searching for a word"},
      {"TEXT.TXT", "the same, U", "searching for a word", "searching for a word", true},
      {"UNIX.TXT", "the same text, LF lines", "searching for a word", "searching for a word"},
      {"UNIX.TXT", "the same, U", "searching for a word", "searching for a word", true},
      {"TEXT.TXT", "a common first pair", "abcdefghijklmnopqrsX", "abcdefghijklmnopqrsX"},
      {"TEXT.TXT", "that pair at its end too", "abcdefghijklmnopqrsa", "abcdefghijklmnopqrsa"},
      {"NEAR.TXT", "a near miss", "aaaaaaab", "aaaaaaab"},
      {"LOG.TXT", "a timestamp", "2024-03-15T99", "2024-03-15T99"},
      {"LOG.TXT", "common words, rare tail", "request timeout after 30000 ms xq9931",
       "request timeout after 30000 ms xq9931"},
      {"LOG.TXT", "the same, U", "request timeout after 30000 ms xq9931",
       "request timeout after 30000 ms xq9931", true},
      {"DATA.BIN", "high bytes, hex display", high, high, false, true},
      {"DATA.BIN", "DE AD BE EF, hex display", "\xDE\xAD\xBE\xEF", "\xDE\xAD\xBE\xEF", false, true},
  };
  int searches = 0;
  std::string open;
  for (Case& c : cases) {
    const std::string host = (dir / c.file).string();
    const std::string grep = std::string("LC_ALL=C grep -c -a -F") + (c.ignore_case ? " -i" : "") +
                             " -e \"$(printf '" + Octal(c.grep_text) + "')\" '" + host + "'";
    if (open != c.file) {
      browser.OpenFile("C:\\" + c.file);
      if (browser.TakeStatus() != 0) {
        std::cerr << "fvx-bench: cannot open " << c.file << "\n";
        return;
      }
      if (c.hex != browser.OptionIsOn(0x0001)) browser.ToggleHex();
      browser.UpdateContents();
      open = c.file;
    }
    for (int run = 0; run < kRuns; ++run) {
      c.grep = std::min(c.grep, TimeSearchTool(grep));
      answers.text = c.text;
      for (const bool backward : {false, true}) {
        answers.options = std::string("G") + (backward ? "B" : "") + (c.ignore_case ? "U" : "");
        browser.TopOfFile();
        const double seconds = TimeOf([&] { browser.Search(true); });
        ++searches;
        double& best = backward ? c.backward : c.forward;
        best = std::min(best, seconds);
      }
    }
  }
  std::cout << "\nSearch for strings that are absent, whole file, beside grep -c -F (-i with U)\n";
  std::cout << "  file      string                        grep ms  forward ms        "
               "backward ms\n";
  bool all_met = true;
  for (const Case& c : cases) {
    std::string file = c.file;
    file.resize(9, ' ');
    std::string label = c.label;
    label.resize(28, ' ');
    const double f = c.forward / c.grep;
    const double b = c.backward / c.grep;
    const bool met = f <= 0.5 && b <= 0.5;
    all_met = all_met && met;
    char figures[128];
    std::snprintf(figures, sizeof figures, "%8.1f %9.1f %5.2fx %9.1f %5.2fx  %s", c.grep * 1000,
                  c.forward * 1000, f, c.backward * 1000, b, met ? "" : "(goal missed)");
    std::cout << "  " << file << " " << label << figures << "\n";
  }
  std::cout << "  goal: forward and backward <= 0.5x grep"
            << (all_met ? ": every row meets it\n" : ": NOT MET\n");
  if (answers.not_found != searches) {
    std::cout << "  warning: " << searches - answers.not_found << " of " << searches
              << " searches found the string\n";
  }
}

}  // namespace fvx
