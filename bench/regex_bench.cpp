// Regex search over large files beside ripgrep and grep, in the same run.
//
// No line matches any of the patterns, so each search is a scan of the
// whole file (options R and G, asked through the prompt hook as a user
// types them), as rg -c and grep -c -E scan it to count. Each figure is the
// best of a few runs taken in turns with the two tools, so all see the
// same load and a warm OS file cache.
//
// The patterns are the cases that tell a scan apart: one whose literal
// ("took ") stands in a fifth of the lines, each of which must then be
// matched (they say "took 12us"); classes with no literal worth looking
// for, so that every line is matched; a caseless word; and a pattern whose
// literal is nowhere. The same patterns run on lines of 1 MiB made of the
// same text, which must cost no more per byte than the short lines.
#include "bench/regex_bench.h"

#include <algorithm>
#include <cstdio>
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

constexpr int kRuns = 3;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// Log lines of a day, from a fixed seed.
class LogText {
 public:
  void Line(std::string& out) {
    static const char* const kMessages[] = {
        "INFO worker %u: request for page %u served in %u ms",
        "WARN worker %u: connection to server %u closed after %u ms",
        "DEBUG worker %u: cache lookup for key %u took %u us",
        "INFO worker %u: request timeout after %u ms, retry %u of 5",
        "DEBUG worker %u: queue %u holds %u jobs",
    };
    char text[160];
    int n = std::snprintf(text, sizeof text, "2024-03-15T%02u:%02u:%02u.%03uZ ", Below(24),
                          Below(60), Below(60), Below(1000));
    out.append(text, static_cast<std::size_t>(n));
    n = std::snprintf(text, sizeof text, kMessages[Below(5)], Below(16), Below(30000), Below(500));
    out.append(text, static_cast<std::size_t>(n));
  }

 private:
  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  std::mt19937 random_{2027};
};

struct Case {
  std::string file;
  std::string label;
  std::string pattern;
  bool ignore_case = false;
  bool literal = false;  // a literal the scan looks for first
  double rg = 1e30, grep = 1e30, fvx = 1e30;
};

}  // namespace

void MakeRegexFiles(const std::filesystem::path& dir) {
  LogText log;
  WriteChunks(dir / "BIGLOG.TXT", std::int64_t{1} << 30, [&](std::string& chunk) {
    while (chunk.size() < (1u << 20)) {
      log.Line(chunk);
      chunk += "\r\n";
    }
  });
  // Lines of 1 MiB less their CR LF: the log's lines joined by blanks.
  LogText words;
  WriteChunks(dir / "MIBLINES.TXT", std::int64_t{64} << 20, [&](std::string& chunk) {
    while (chunk.size() < (1u << 20) - 200) {
      words.Line(chunk);
      chunk += ' ';
    }
    chunk.resize((1u << 20) - 2, ' ');
    chunk += "\r\n";
  });
}

void RunRegexBench(Browser& browser, const std::filesystem::path& dir) {
  SearchAnswers answers(browser);

  std::vector<Case> cases;
  for (const char* file : {"BIGLOG.TXT", "MIBLINES.TXT"}) {
    cases.push_back({file, "a literal, in a fifth of the lines", "took [0-9]+ms", false, true});
    cases.push_back({file, "classes, no literal", "[0-9]{4}-[0-9]{2}-[0-9]{2}T99", false, false});
    cases.push_back({file, "a caseless word", "deadlocked", true, true});
    cases.push_back({file, "a literal that is nowhere", "panic: [a-z]+ at 0x[0-9a-f]+", false,
                     true});
  }
  int searches = 0;
  std::string open;
  for (Case& c : cases) {
    const std::string host = Quoted((dir / c.file).string());
    const std::string flags = c.ignore_case ? " -i" : "";
    const std::string rg = "rg -c -a" + flags + " -e " + Quoted(c.pattern) + " " + host;
    const std::string grep =
        "LC_ALL=C grep -c -a -E" + flags + " -e " + Quoted(c.pattern) + " " + host;
    if (open != c.file) {
      browser.OpenFile("C:\\" + c.file);
      if (browser.TakeStatus() != 0) {
        std::cerr << "fvx-bench: cannot open " << c.file << "\n";
        return;
      }
      if (browser.OptionIsOn(0x0001)) browser.ToggleHex();
      browser.UpdateContents();
      open = c.file;
    }
    for (int run = 0; run < kRuns; ++run) {
      c.rg = std::min(c.rg, TimeSearchTool(rg));
      c.grep = std::min(c.grep, TimeSearchTool(grep));
      answers.text = c.pattern;
      answers.options = std::string("RG") + (c.ignore_case ? "U" : "");
      browser.TopOfFile();
      c.fvx = std::min(c.fvx, TimeOf([&] { browser.Search(true); }));
      ++searches;
    }
  }
  std::cout << "\nRegex search (R) for patterns no line matches, whole file, beside rg -c and "
               "grep -c -E (-i with U)\n";
  std::cout << "  file          pattern                              rg ms   grep ms    fvx ms"
               "   ratio\n";
  bool all_met = true;
  for (const Case& c : cases) {
    std::string file = c.file;
    file.resize(13, ' ');
    std::string label = c.label;
    label.resize(34, ' ');
    const double goal = 0.7;
    const double ratio = c.fvx / c.rg;
    const bool met = ratio <= goal;
    all_met = all_met && met;
    char figures[160];
    std::snprintf(figures, sizeof figures, "%9.1f %9.1f %9.1f %6.2fx rg  %s", c.rg * 1000,
                  c.grep * 1000, c.fvx * 1000, ratio, met ? "" : "(goal missed)");
    std::cout << "  " << file << " " << label << figures << "\n";
  }
  // Per byte: the lines of 1 MiB beside the log's short lines.
  const double log_mib = 1024;
  const double long_mib = 64;
  bool per_byte_met = true;
  std::cout << "  lines of 1 MiB beside short lines, ms per MiB:\n";
  for (std::size_t i = 0; i < cases.size() / 2; ++i) {
    const Case& short_lines = cases[i];
    const Case& long_lines = cases[i + cases.size() / 2];
    const double s = short_lines.fvx * 1000 / log_mib;
    const double l = long_lines.fvx * 1000 / long_mib;
    const bool met = l <= s * 1.1;  // within the noise of a run
    per_byte_met = per_byte_met && met;
    std::string label = short_lines.label;
    label.resize(34, ' ');
    char figures[96];
    std::snprintf(figures, sizeof figures, "%8.3f %8.3f %6.2fx  %s", s, l, l / s,
                  met ? "" : "(goal missed)");
    std::cout << "                " << label << figures << "\n";
  }
  std::cout << "  goal: <= 0.7x rg -c, lines of 1 MiB no slower per byte"
            << (all_met && per_byte_met ? ": every row meets it\n" : ": NOT MET\n");
  if (answers.not_found != searches) {
    std::cout << "  warning: " << searches - answers.not_found << " of " << searches
              << " searches found a match\n";
  }
}

}  // namespace fvx
