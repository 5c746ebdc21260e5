// Wrapping and the number column against plain paging, on the same files
// in the same run.
//
// A PageDown is what a reader pays per screen, so that is the figure: the
// mean of the PageDowns from the top (to the end, or the first kKeys of
// them), then as many PageUps back, and End from the top with the lines
// not yet counted. Wrapped, a screen of a file of 1 MiB lines shows a few
// thousand bytes of one line where plain paging walks past 22 lines, so
// its PageDown is cheaper; PageUp is the walk the table of row starts
// (wrap_rows.h) keeps short. Each figure is the best of a few runs.
#include "bench/wrap_bench.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "bench/measure.h"
#include "browser/browser.h"

namespace fvx {

namespace {

constexpr int kRuns = 3;
constexpr int kKeys = 2000;

struct Mode {
  const char* name;
  bool wrap;
  bool numbers;
};
constexpr Mode kModes[] = {
    {"plain", false, false},
    {"wrapped", true, false},
    {"line numbers", false, true},
    {"wrapped, numbers", true, true},
};

struct Costs {
  double page_down = 1e30;   // seconds per key
  double page_up = 1e30;
  double end = 1e30;
};

void Open(Browser& b, const std::string& name, const Mode& mode) {
  b.SetWrapDefault(mode.wrap);
  b.SetLineNumbersDefault(mode.numbers);
  b.OpenFile("C:\\" + name);
  if (b.TakeStatus() != 0) throw std::runtime_error("cannot open " + name);
  b.UpdateContents();
}

Costs Measure(Browser& b, const std::string& name, const Mode& mode) {
  Costs c;
  for (int run = 0; run < kRuns; ++run) {
    Open(b, name, mode);
    int downs = 0;
    const double down = TimeOf([&] {
      for (; downs < kKeys; ++downs) {
        b.PageDown();
        if (b.TopPos() >= b.LastPos()) break;
      }
    });
    c.page_down = std::min(c.page_down, down / std::max(downs, 1));
    const double up = TimeOf([&] {
      for (int i = 0; i < downs; ++i) b.PageUp();
    });
    c.page_up = std::min(c.page_up, up / std::max(downs, 1));
    Open(b, name, mode);
    c.end = std::min(c.end, TimeOf([&] { b.EndOfFile(false); }));
  }
  return c;
}

void PrintFile(Browser& b, const std::string& name) {
  std::cout << "\nWrapping and line numbers on " << name << " (ms per key; against plain)\n";
  Costs plain;
  for (const Mode& mode : kModes) {
    const Costs c = Measure(b, name, mode);
    if (!mode.wrap && !mode.numbers) plain = c;
    const double worst = std::max(c.page_down / plain.page_down, c.page_up / plain.page_up);
    char line[200];
    std::snprintf(line, sizeof line,
                  "  %-18s PgDn %8.3f  PgUp %8.3f  End %9.3f  %5.2fx %5.2fx %5.2fx"
                  "   goal <= 1.2x%s\n",
                  mode.name, c.page_down * 1000, c.page_up * 1000, c.end * 1000,
                  c.page_down / plain.page_down, c.page_up / plain.page_up, c.end / plain.end,
                  worst <= 1.2 && c.end / plain.end <= 1.2 ? "" : "  (goal missed)");
    std::cout << line;
  }
  b.SetWrapDefault(false);
  b.SetLineNumbersDefault(false);
}

}  // namespace

void RunWrapBench(Browser& browser, const std::filesystem::path& dir) {
  for (const char* name : {"TEXT.TXT", "LONG.TXT"}) {
    if (!std::filesystem::exists(dir / name)) continue;
    PrintFile(browser, name);
  }
}

}  // namespace fvx
