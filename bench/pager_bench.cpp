// The same program output paged with its colours drawn and as its bytes,
// in the same run.
//
// The file is 64 MiB of what `git log --stat --color=always` writes: a
// yellow commit line with a coloured ref name now and then, author and
// date lines, a message, and a diffstat with green and red bars, LF line
// ends. Paging draws every row of every page, which is where the two
// readings differ; the line walks between pages are the same bytes in
// both. The goal is set against the same file paged as its bytes; the
// same text without its sequences (GITPLAIN.TXT, the same lines) is paged
// too, to show what the colours cost beside text that has none. Each
// figure is the best of a few runs taken in turns, in processor time (see
// charset_bench.cpp for why).
#include "bench/pager_bench.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>

#include "browser/browser.h"

namespace fvx {

namespace {

constexpr int kRuns = 5;
constexpr std::int64_t kFileBytes = std::int64_t{64} << 20;
constexpr double kGoal = 1.3;

double CpuTimeOf(const auto& work) {
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// `text` without its SGR sequences.
std::string Uncoloured(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1B') {
      i = text.find('m', i);
      continue;
    }
    plain += text[i];
  }
  return plain;
}

void MakeLogFiles(const std::filesystem::path& path, const std::filesystem::path& plain_path) {
  static constexpr std::array<const char*, 8> kWords = {"mend",   "the",  "viewer", "pages",
                                                        "colour", "rows", "faster", "search"};
  static constexpr std::array<const char*, 4> kFiles = {
      "browser/row_render.cpp", "shell/help_text.cpp", "README.md", "tests/e2e/pager_test.cpp"};
  std::mt19937 random(1987);
  std::ofstream out(path, std::ios::binary);
  std::ofstream plain(plain_path, std::ios::binary);
  std::string entry;
  char hash[41];
  for (std::int64_t written = 0; written < kFileBytes;) {
    entry.clear();
    for (char& c : hash) c = "0123456789abcdef"[random() % 16];
    hash[40] = '\0';
    entry += "\x1B[33mcommit ";
    entry += hash;
    if (random() % 8 == 0)
      entry += "\x1B[m\x1B[33m (\x1B[m\x1B[1;36mHEAD -> \x1B[m\x1B[1;32mmain\x1B[m\x1B[33m)";
    entry +=
        "\x1B[m\nAuthor: A. Developer <dev@example.com>\nDate:   Sun Jan 3 12:00:00 2027 +0000\n\n "
        "   ";
    for (std::size_t i = 0, n = 4 + random() % 10; i < n; ++i) {
      entry += kWords[random() % kWords.size()];
      entry += ' ';
    }
    entry += "\n\n";
    for (std::size_t i = 0, n = 1 + random() % 3; i < n; ++i) {
      entry += " ";
      entry += kFiles[random() % kFiles.size()];
      entry += " | 12 \x1B[32m++++++++\x1B[m\x1B[31m----\x1B[m\n";
    }
    entry += " 2 files changed, 8 insertions(+), 4 deletions(-)\n\n";
    out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    const std::string uncoloured = Uncoloured(entry);
    plain.write(uncoloured.data(), static_cast<std::streamsize>(uncoloured.size()));
    written += static_cast<std::int64_t>(entry.size());
  }
}

double PageThrough(Browser& b, const std::string& name, ProgramOutputChoice shown,
                   CharsetChoice charset) {
  b.SetProgramOutputChoice(shown);
  b.SetCharsetChoice(charset);
  b.OpenFile("C:\\" + name);
  if (b.TakeStatus() != 0) throw std::runtime_error("cannot open " + name);
  if (b.OptionIsOn(bopt::kHex)) b.ToggleHex();
  b.UpdateContents();
  return CpuTimeOf([&] {
    for (FilePos before = -1; b.TopPos() != before && b.TopPos() < b.LastPos();) {
      before = b.TopPos();
      b.PageDown();
    }
  });
}

}  // namespace

void RunPagerBench(Browser& browser, const std::filesystem::path& dir) {
  const std::filesystem::path host = dir / "GITLOG.TXT";
  const std::filesystem::path plain_host = dir / "GITPLAIN.TXT";
  MakeLogFiles(host, plain_host);
  struct Reading {
    const char* name;
    CharsetChoice charset;
    double shown = 1e30;  // program output drawn
    double bytes = 1e30;  // the same file as its bytes
    double plain = 1e30;  // the text without sequences
  };
  Reading readings[] = {{"code page 437", CharsetChoice::kCp437}, {"UTF-8", CharsetChoice::kUtf8}};
  for (int run = 0; run < kRuns; ++run) {
    for (Reading& r : readings) {
      constexpr auto kOn = ProgramOutputChoice::kOn;
      constexpr auto kOff = ProgramOutputChoice::kOff;
      r.shown = std::min(r.shown, PageThrough(browser, "GITLOG.TXT", kOn, r.charset));
      r.bytes = std::min(r.bytes, PageThrough(browser, "GITLOG.TXT", kOff, r.charset));
      r.plain = std::min(r.plain, PageThrough(browser, "GITPLAIN.TXT", kOff, r.charset));
    }
  }
  browser.SetProgramOutputChoice(ProgramOutputChoice::kAuto);
  browser.SetCharsetChoice(CharsetChoice::kAuto);
  std::filesystem::remove(host);
  std::filesystem::remove(plain_host);

  std::cout << "\nGITLOG.TXT (64 MiB of git log --stat --color=always)\n";
  char header[200];
  std::snprintf(header, sizeof header, "  %-21s %11s %10s %9s %-8s %10s %7s\n",
                "PageDown top to end", "coloured ms", "bytes ms", "ratio", " goal", "plain ms",
                "ratio");
  std::cout << header;
  for (const Reading& r : readings) {
    const double ratio = r.shown / r.bytes;
    char text[200];
    std::snprintf(text, sizeof text,
                  "  read as %-13s %11.3f %10.3f %8.2fx <= %.1fx %10.3f %6.2fx%s\n", r.name,
                  r.shown * 1000, r.bytes * 1000, ratio, kGoal, r.plain * 1000, r.shown / r.plain,
                  ratio <= kGoal ? "" : "  (goal missed)");
    std::cout << text;
  }
}

}  // namespace fvx
