// The same bytes read as UTF-8 and as code page 437, in the same run.
//
// The file is 64 MiB of CR LF lines of 0 to 99 characters drawn from
// French, Greek, Russian, Japanese, Chinese and Korean words, with some
// combining accents, so a row holds one- to three-byte sequences, wide
// characters and marks. Paging draws every row of every page, which is
// where the two readings differ; End counts the lines and draws the last
// page, which in both readings is mostly the byte scan. Each figure is the
// best of a few runs taken in turns, so both readings see the same load and
// a warm OS file cache, in processor time.
#include "bench/charset_bench.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "browser/browser.h"

namespace fvx {

namespace {

constexpr int kRuns = 5;
constexpr std::int64_t kFileBytes = std::int64_t{64} << 20;

// Processor time, not wall time: the ratio of two readings is what counts,
// and on a busy machine the wall clock adds the time others had the
// processor to whichever reading ran then.
double TimeOf(const auto& work) {
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void MakeMixedFile(const std::filesystem::path& path) {
  static constexpr std::array<const char*, 16> kWords = {
      "café ",   "élève ",  "très ",   "Καλημέρα ", "κόσμε ", "Привет ", "мир ",  "日本語 ",
      "テキスト ", "中文 ",  "漢字 ",   "한국어 ",   "e\xCC\x81t\xCC\x81" "e ", "plain ", "words ", "ASCII "};
  std::mt19937 random(1987);
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (std::int64_t written = 0; written < kFileBytes;) {
    line.clear();
    const std::size_t words = random() % 16;
    for (std::size_t i = 0; i < words; ++i) line += kWords[random() % kWords.size()];
    line += "\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    written += static_cast<std::int64_t>(line.size());
  }
}

struct Reading {
  double page_down = 1e30;   // top to end, the whole file
  double end = 1e30;         // EndOfFile from the top, lines not yet counted
};

void Measure(Browser& b, CharsetChoice choice, Reading& r) {
  b.SetCharsetChoice(choice);
  auto open = [&] {
    b.OpenFile("C:\\MIXED.TXT");
    if (b.TakeStatus() != 0) throw std::runtime_error("cannot open MIXED.TXT");
    // Text display, whatever the benches before left the viewer in.
    if (b.OptionIsOn(bopt::kHex)) b.ToggleHex();
    b.UpdateContents();
  };
  open();
  r.end = std::min(r.end, TimeOf([&] { b.EndOfFile(false); }));
  open();
  r.page_down = std::min(r.page_down, TimeOf([&] {
    // Until the view stops moving: the last page need not start at LastPos.
    for (FilePos before = -1; b.TopPos() != before && b.TopPos() < b.LastPos();) {
      before = b.TopPos();
      b.PageDown();
    }
  }));
}

}  // namespace

void RunCharsetBench(Browser& browser, const std::filesystem::path& dir) {
  const std::filesystem::path host = dir / "MIXED.TXT";
  MakeMixedFile(host);
  Reading utf8;
  Reading cp437;
  for (int run = 0; run < kRuns; ++run) {
    Measure(browser, CharsetChoice::kUtf8, utf8);
    Measure(browser, CharsetChoice::kCp437, cp437);
  }
  browser.SetCharsetChoice(CharsetChoice::kAuto);
  std::filesystem::remove(host);

  std::cout << "\nMIXED.TXT (64 MiB of UTF-8: Latin, Greek, Cyrillic, CJK, combining marks)\n";
  std::cout << "  operation                   UTF-8 ms   CP437 ms    ratio\n";
  auto row = [](const char* what, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, "  %-24s %10.3f %10.3f %8.2fx   <= 1.2x\n", what, a * 1000,
                  b * 1000, a / b);
    std::cout << text;
  };
  row("PageDown top to end", utf8.page_down, cp437.page_down);
  row("EndOfFile (counts lines)", utf8.end, cp437.end);
}

}  // namespace fvx
