// Files of 8 GiB, beside the tools a user would use on them instead: the
// count of lines (End) beside wc -l and a search that finds nothing beside
// grep -c -F. The files are larger than the page cache by far and, on most
// machines, than the kernel's cache of the disk, so both tools read what
// the other left of the file in memory; the runs take turns so that they
// see the same. The resident memory before and after shows that nothing
// grows with the size of the file.
#include "bench/huge_bench.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "bench/bench_files.h"
#include "bench/measure.h"
#include "bench/search_answers.h"
#include "browser/browser.h"

namespace fvx {

namespace {

constexpr std::int64_t kSize = std::int64_t{8} << 30;
constexpr int kRuns = 2;

// Lines of 30 to 90 characters, words of a log, numbered so that no two
// lines of a MiB are the same.
void MakeLines(const std::filesystem::path& path, const char* end) {
  std::string chunk;
  const char* words[] = {"request", "served", "in", "ms", "from", "cache", "user", "session",
                         "opened", "closed", "after", "bytes", "sent", "to", "client"};
  std::uint32_t seed = 7;
  while (chunk.size() < (1u << 20)) {
    std::string line = std::to_string(chunk.size());
    while (line.size() < 30 || (line.size() < 90 && seed % 5 != 0)) {
      seed = seed * 1103515245u + 12345u;
      line += ' ';
      line += words[(seed >> 16) % 15];
    }
    chunk += line + end;
  }
  WriteChunks(path, kSize, [&chunk](std::string& out) { out = chunk; });
}

}  // namespace

void RunHugeBench(Browser& browser, const std::filesystem::path& dir) {
  std::cout << "\nFiles of 8 GiB of lines (made, measured and removed in turn)\n"
            << "  file                 fvx ms      tool ms   ratio   goal\n";
  SearchAnswers answers(browser);
  for (const auto& [name, end] : {std::pair{"HUGE.TXT", "\r\n"}, std::pair{"HUGEUNIX.TXT", "\n"}}) {
    const std::filesystem::path host = dir / name;
    MakeLines(host, end);
    const long before_kib = ProcStatusKib("VmRSS:");
    double wc = 1e30, count = 1e30, grep = 1e30, search = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      wc = std::min(wc, TimeSearchTool("wc -l < '" + host.string() + "'"));
      browser.OpenFile(std::string("C:\\") + name);
      if (browser.TakeStatus() != 0) {
        std::cerr << "fvx-bench: cannot open " << name << "\n";
        break;
      }
      browser.UpdateContents();
      count = std::min(count, TimeOf([&] { browser.EndOfFile(false); }));
      grep = std::min(grep, TimeSearchTool("LC_ALL=C grep -c -a -F -e 'absent from every line' '" +
                                  host.string() + "'"));
      answers.text = "absent from every line";
      answers.options = "G";
      browser.TopOfFile();
      search = std::min(search, TimeOf([&] { browser.Search(true); }));
    }
    const long after_kib = ProcStatusKib("VmRSS:");
    browser.CloseFile();
    std::filesystem::remove(host);
    auto row = [&](const char* what, double seconds, double tool, double goal) {
      const double ratio = seconds / tool;
      std::printf("  %-14s %-5s %10.1f %10.1f %6.2fx   <= %.1fx%s\n", name, what, seconds * 1000,
                  tool * 1000, ratio, goal, ratio <= goal ? "" : "  (goal missed)");
    };
    row("End", count, wc, 0.5);
    row("find", search, grep, 0.5);
    // The cache is allocated at start; a scan's chunks are given back.
    const bool flat = after_kib - before_kib <= 8192;
    std::printf("  %-14s resident KiB before %ld, after %ld: +%ld   goal <= +8192%s\n", name,
                before_kib, after_kib, after_kib - before_kib, flat ? "" : "  (goal missed)");
  }
}

}  // namespace fvx
