// Search over a large file against grep, in the same run.
//
// The string does not occur, so each search is a scan of the whole file
// (option G, asked through the prompt hook as a user would type it). Each
// figure is the best of a few runs taken in turns with grep, so both see
// the same load and a warm OS file cache. The backward searches start from
// the end of the file, whose line count the first run learns and the later
// runs reuse; the best run is therefore the scan alone.
//
// The main string, "searching for a word", begins with a letter that is
// common in the bench's text, while its first pair of letters never occurs
// there. Two more strings begin with the pair that opens most lines of that
// text ("ab..."), so the search soon tests for the whole string instead of
// pairs: one with its first letter nowhere else in it, one with that letter
// again as its last ("abc...sa"), where the whole string is still an exact
// test.
#include "bench/search_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "browser/browser.h"

namespace fvx {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

double TimeOf(const auto& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// grep exits with 1 when it counts nothing; that is the expected outcome.
double Shell(const std::string& line) {
  return TimeOf([&] {
    if (std::system((line + " > /dev/null || true").c_str()) != 0) {
      std::cerr << "failed: " << line << "\n";
    }
  });
}

struct Row {
  std::string label;
  std::string text;
  std::string options;   // for the Browser; empty for a shell command
  std::string command;   // for the shell
  double best = 1e30;
};

}  // namespace

void RunSearchBench(Browser& browser, const std::filesystem::path& host,
                    const std::string& dos_name) {
  browser.OpenFile(dos_name);
  if (browser.TakeStatus() != 0) {
    std::cerr << "fvx-bench: cannot open " << dos_name << "\n";
    return;
  }
  browser.UpdateContents();

  int not_found = 0;
  browser.SetErrorHandler([&](int, StatusCode& code, const std::string& message) {
    if (code == 27100) {
      ++not_found;
    } else {
      std::cerr << "fvx-bench: " << message << " (" << code << ")\n";
    }
  });
  std::string text;
  std::string options;
  browser.SetPromptHook([&](std::uint16_t id, const std::string&, bool, bool, int,
                            std::string& answer) {
    answer = id == 39001 ? options : text;
    return true;
  });

  const std::string absent = "searching for a word";
  const std::string pair = "abcdefghijklmnopqrsX";
  const std::string repeated = "abcdefghijklmnopqrsa";
  // Appended, not joined with +, which GCC 12 misreads as an overlapping copy.
  std::string file = "'";
  file += host.string();
  file += "'";
  std::vector<Row> rows = {
      {"cat > /dev/null", "", "", "cat " + file},
      {"grep -c -F", "", "", "grep -c -F '" + absent + "' " + file},
      {"grep -c -i -F", "", "", "grep -c -i -F '" + absent + "' " + file},
      {"Search forward", absent, "G", ""},
      {"Search forward, U", absent, "GU", ""},
      {"Search backward", absent, "GB", ""},
      {"Search backward, U", absent, "GBU", ""},
      {"grep -c -F, common pair", "", "", "grep -c -F '" + pair + "' " + file},
      {"Search forward, common pair", pair, "G", ""},
      {"grep -c -F, pair repeated", "", "", "grep -c -F '" + repeated + "' " + file},
      {"Search forward, pair repeated", repeated, "G", ""},
  };
  int searches = 0;
  for (int run = 0; run < kRuns; ++run) {
    for (Row& row : rows) {
      double seconds = 0;
      if (row.options.empty()) {
        seconds = Shell(row.command);
      } else {
        text = row.text;
        options = row.options;
        browser.TopOfFile();
        seconds = TimeOf([&] { browser.Search(true); });
        ++searches;
      }
      row.best = std::min(row.best, seconds);
    }
  }
  browser.SetPromptHook({});
  browser.SetErrorHandler([](int, StatusCode& code, const std::string& message) {
    std::cerr << "fvx-bench: " << message << " (" << code << ")\n";
  });

  const double grep = rows[1].best;
  const double grep_i = rows[2].best;
  auto ratio = [](double a, double b) { return a / b; };
  std::cout << "\nSearch in " << host.filename().string() << " for \"" << absent
            << "\" (absent), whole file\n";
  std::cout << "  operation                          ms     vs grep   goal\n";
  auto print = [&](const Row& row, double against, const char* goal) {
    std::string label = row.label;
    label.resize(28, ' ');
    char figures[64];
    std::snprintf(figures, sizeof figures, "%10.3f %8.2fx   %s", row.best * 1000,
                  ratio(row.best, against), goal);
    std::cout << "  " << label << figures << "\n";
  };
  print(rows[0], grep, "");
  print(rows[1], grep, "");
  print(rows[2], grep_i, "");
  print(rows[3], grep, "<= 1.5x grep -c -F");
  print(rows[4], grep_i, "<= 1.5x grep -c -i -F");
  print(rows[5], grep, "<= 2x grep -c -F");
  print(rows[6], grep_i, "<= 2x grep -c -i -F");
  std::cout << "  strings that open with a common pair, \"" << pair << "\" and \"" << repeated
            << "\":\n";
  print(rows[7], rows[7].best, "");
  print(rows[8], rows[7].best, "");
  print(rows[9], rows[9].best, "");
  print(rows[10], rows[9].best, "");
  if (not_found != searches) {
    std::cout << "  warning: " << searches - not_found << " of " << searches
              << " searches found the string\n";
  }
}

}  // namespace fvx
