// fvx-bench: the browser engine's line walking against wc -l and cat, and
// the directory tree against find, and the file picker's directory reading
// against ls -U (dir_list_bench.cpp).
//
// Makes its own files in a temporary directory (removed afterwards): a
// 256 MiB text of CRLF lines of mixed length, the same text with LF line
// ends, a 64 MiB file of 1 MiB lines, a 1 GiB file of one line with no line
// end (a minified script, a JSON dump), a binary file, and the search
// bench's own. Each is viewed by a Browser set up as the shell sets it up,
// on a scripted console, with the default heap budget (about 150 pages);
// each text file gets the line ends its first page shows. Every figure is
// the best of a few runs, the OS file cache warm, so it measures the engine
// rather than the disk. Then search (search_bench.cpp), regex search
// (regex_bench.cpp) and the 8.3 view of a directory of 10,000 names
// (names_bench.cpp).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/charset_bench.h"
#include "bench/huge_bench.h"
#include "bench/names_bench.h"
#include "bench/pager_bench.h"
#include "bench/dir_list_bench.h"
#include "bench/growing_bench.h"
#include "bench/regex_bench.h"
#include "bench/measure.h"
#include "bench/search_bench.h"
#include "bench/tree_bench.h"
#include "bench/wrap_bench.h"
#include "bench/unpack_bench.h"
#include "bench/zip_bench.h"
#include "browser/browser.h"
#include "dos/dos.h"
#include "toolkit/screen.h"
#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"

namespace fvx {
namespace {

constexpr int kRuns = 5;

void MakeFiles(const std::filesystem::path& dir) {
  std::mt19937 random(1987);
  for (const char* end : {"\r\n", "\n"}) {
    std::mt19937 lengths(1987);
    WriteChunks(dir / (end[0] == '\r' ? "TEXT.TXT" : "UNIX.TXT"), std::int64_t{256} << 20,
                [&](std::string& chunk) {
                  while (chunk.size() < (1u << 20)) {
                    const std::size_t length = lengths() % 160;  // 0..159 characters
                    for (std::size_t i = 0; i < length; ++i) chunk += static_cast<char>('a' + i % 26);
                    chunk += end;
                  }
                });
  }
  WriteChunks(dir / "LONG.TXT", std::int64_t{64} << 20, [&](std::string& chunk) {
    chunk.assign((1u << 20) - 2, 'w');
    chunk += "\r\n";
  });
  WriteChunks(dir / "ONELINE.TXT", std::int64_t{1} << 30, [&](std::string& chunk) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) chunk += "{\"key\":[1,2,3],\"name\":\"value\"},";
  });
  WriteChunks(dir / "DATA.BIN", std::int64_t{64} << 20, [&](std::string& chunk) {
    chunk.resize(1u << 20);
    for (char& ch : chunk) ch = static_cast<char>(random());
  });
}

double Command(const std::string& line, int runs = kRuns) {
  return Best(runs, [&] { return TimeCommand(line); });
}

// Each key on a file of one line, after its first End, as the user would
// press them; the worst is what the goal is about.
struct KeyFigures {
  std::string file;
  double first_screen = 0;  // open and draw, best of a few
  double first_end = 0;
  std::vector<std::pair<std::string, double>> keys;
};

struct Figures {
  std::string file;
  const char* line_ends = "";
  double size_mib = 0;
  double wc = 0;
  double cat = 0;
  double end_of_file = 0;
  double goto_middle = 0;
  double goto_back = 0;
  double page_down_total = 0;
  double page_down_worst = 0;
  long page_downs = 0;
  double scroll_down = 0;
  double hex_on = 0;
  double hex_off = 0;
  long peak_kib = 0;
};

class Bench {
 public:
  explicit Bench(const std::filesystem::path& dir) : dir_(dir) {
    toolkit_ = std::make_unique<ToolkitSession>(std::make_unique<ScriptedConsole>());
    dos_ = std::make_unique<DosSession>("C=" + dir.string(), 0);
    browser_ = Browser::CreateBrowser({1, 3, ScreenCols() - 1, ScreenRows() - 1}, ColorSet{}, 0,
                                      LargestFreeBlock() - 24576);
    if (!browser_) throw std::runtime_error("the Browser could not be built");
    browser_->SetFrameRect({1, 2, ScreenCols(), ScreenRows() - 1});
    browser_->AddFrameScrollBar(BarSide::kRight, 0, 2147483647);
    browser_->SetScrollBarSpan(BarSide::kRight, 1, 0);
    browser_->AddFrameScrollBar(BarSide::kTop, 0, 2147483647);
    browser_->SetErrorHandler([](int, StatusCode& code, const std::string& message) {
      std::cerr << "fvx-bench: " << message << " (" << code << ")\n";
    });
    browser_->ShowWindow();
  }
  ~Bench() {
    browser_.reset();
    dos_.reset();
    toolkit_.reset();
  }
  int Pages() const { return browser_->PageCount(); }

  KeyFigures MeasureKeys(const std::string& name) {
    KeyFigures k;
    k.file = name;
    Browser& b = *browser_;
    k.first_screen = BestTime(kRuns, [&] {
      b.OpenFile("C:\\" + name);
      if (const StatusCode status = b.TakeStatus(); status != 0) {
        throw std::runtime_error("cannot open " + name + ": status " + std::to_string(status));
      }
      b.UpdateContents();
    });
    k.first_end = TimeOf([&] { b.EndOfFile(false); });
    const std::pair<std::string, std::function<void()>> keys[] = {
        {"End again", [&] { b.EndOfFile(false); }},
        {"PgUp", [&] { b.PageUp(); }},
        {"Up", [&] { b.ScrollUpOne(); }},
        {"Right", [&] { b.ScrollRight(1); }},
        {"Ctrl-Right", [&] { b.RightEdge(); }},
        {"Ctrl-Left", [&] { b.LeftEdge(); }},
        {"Home", [&] { b.TopOfFile(); }},
        {"PgDn", [&] { b.PageDown(); }},
        {"Down", [&] { b.ScrollDownOne(); }},
        {"Ctrl-Right at the top", [&] { b.RightEdge(); }},
        {"Left", [&] { b.ScrollLeft(1); }},
        {"Line number 1", [&] { b.GoToLine(1); }},
        {"End", [&] { b.EndOfFile(false); }},
    };
    for (const auto& [label, key] : keys) k.keys.emplace_back(label, TimeOf(key));
    return k;
  }
  Browser& Viewer() { return *browser_; }

  Figures Measure(const std::string& name) {
    Figures f;
    f.file = name;
    const std::filesystem::path host = dir_ / name;
    f.size_mib = static_cast<double>(std::filesystem::file_size(host)) / (1 << 20);
    const std::string wc = "wc -l < '" + host.string() + "' > /dev/null";
    f.cat = Command("cat '" + host.string() + "' > /dev/null");
    Browser& b = *browser_;
    const std::string dos = "C:\\" + name;
    auto open = [&] {
      b.OpenFile(dos);
      if (const StatusCode status = b.TakeStatus(); status != 0) {
        throw std::runtime_error("cannot open " + name + ": status " + std::to_string(status));
      }
      b.UpdateContents();
    };
    // wc -l and the line count in turns, so that both see the same load of
    // the machine.
    f.wc = f.end_of_file = 1e30;
    for (int run = 0; run < 3 * kRuns; ++run) {
      f.wc = std::min(f.wc, Command(wc, 1));
      open();
      f.end_of_file = std::min(f.end_of_file, TimeOf([&] { b.EndOfFile(false); }));
    }
    f.line_ends = b.FileLineEnds() == LineEndStyle::kDos ? "DOS" : "Unix";
    const LineNumber middle = std::max<LineNumber>(b.LineCount() / 2, 1);
    f.goto_middle = Best(kRuns, [&] {
      b.TopOfFile();
      return TimeOf([&] { b.GoToLine(middle); });
    });
    f.goto_back = Best(kRuns, [&] {
      b.GoToLine(middle);
      return TimeOf([&] { b.GoToLine(1); });
    });
    open();
    f.page_down_total = TimeOf([&] {
      while (b.TopPos() < b.LastPos()) {
        const double step = TimeOf([&] { b.PageDown(); });
        f.page_down_worst = std::max(f.page_down_worst, step);
        ++f.page_downs;
      }
    });
    f.scroll_down = Best(kRuns, [&] {
      b.TopOfFile();
      return TimeOf([&] {
        for (int i = 0; i < 10000; ++i) b.ScrollDownOne();
      });
    });
    f.hex_on = Best(kRuns, [&] {
      if (b.OptionIsOn(bopt::kHex)) b.ToggleHex();
      b.GoToPosition(b.LastPos() / 2);
      return TimeOf([&] { b.ToggleHex(); });
    });
    f.hex_off = Best(kRuns, [&] {
      if (!b.OptionIsOn(bopt::kHex)) b.ToggleHex();
      b.GoToPosition(b.LastPos() / 2);
      return TimeOf([&] { b.ToggleHex(); });
    });
    f.peak_kib = ProcStatusKib("VmHWM:");
    return f;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ToolkitSession> toolkit_;
  std::unique_ptr<DosSession> dos_;
  std::unique_ptr<Browser> browser_;
};


void Print(const KeyFigures& k) {
  std::cout << "\n" << k.file << ", first screen (open and draw) " << Ms(k.first_screen)
            << " ms   goal <= 100 ms" << (k.first_screen <= 0.100 ? "" : "  (goal missed)") << "\n";
  std::cout << k.file << ", keys after the first End (" << Ms(k.first_end)
            << " ms)\n";
  double worst = 0;
  for (const auto& [label, seconds] : k.keys) {
    std::string text = label;
    text.resize(28, ' ');
    std::cout << "  " << text << Ms(seconds) << "\n";
    worst = std::max(worst, seconds);
  }
  std::cout << "  worst key                 " << Ms(worst) << "   goal <= 50 ms"
            << (worst <= 0.050 ? "" : "  (goal missed)") << "\n";
}

// Paging through long lines against the same bytes in short ones.
void PrintPagingPerByte(const Figures& long_lines, const Figures& short_lines) {
  const double per_long = long_lines.page_down_total / long_lines.size_mib;
  const double per_short = short_lines.page_down_total / short_lines.size_mib;
  char text[160];
  std::snprintf(text, sizeof text,
                "\nPageDown top to end per MiB: %s %.3f ms, %s %.3f ms: %.2fx   goal <= 1.5x%s\n",
                long_lines.file.c_str(), per_long * 1000, short_lines.file.c_str(),
                per_short * 1000, per_long / per_short, per_long / per_short <= 1.5 ? "" : "  (goal missed)");
  std::cout << text;
}

void Print(const Figures& f) {
  std::cout << "\n" << f.file << " (" << f.size_mib << " MiB, " << f.line_ends << " line ends)\n";
  std::cout << "  operation                          ms     vs wc -l\n";
  auto row = [&](const std::string& what, double seconds, double goal = 0) {
    std::string label = what;
    label.resize(28, ' ');
    std::cout << "  " << label << Ms(seconds) << Ratio(seconds, f.wc);
    if (goal > 0) {
      std::printf("   <= %.1fx wc -l%s", goal, seconds <= goal * f.wc ? "" : "  (goal missed)");
    }
    std::cout << "\n";
  };
  row("wc -l", f.wc);
  row("cat > /dev/null", f.cat);
  row("EndOfFile (counts lines)", f.end_of_file, 0.5);
  row("GoToLine middle from top", f.goto_middle);
  row("GoToLine back to 1", f.goto_back);
  row("PageDown top to end", f.page_down_total);
  row("  worst single PageDown", f.page_down_worst);
  row("  mean PageDown", f.page_down_total / static_cast<double>(std::max(f.page_downs, 1L)));
  row("10,000 ScrollDownOne", f.scroll_down);
  row("ToggleHex in the middle", f.hex_on);
  row("ToggleHex back to text", f.hex_off);
  std::cout << "  PageDown steps " << f.page_downs << ", peak resident " << f.peak_kib
            << " KiB\n";
}

// The rows by name, in the order they run when none is named. A file row
// measures one of the files MakeFiles makes; a Browser row runs on the
// Browser bench's session and in its directory; a row of its own makes
// what it needs in the directory, in a session of its own; TREE reads a
// tree of the machine and needs neither.
enum class RowKind { kFile, kBrowser, kOwnSession, kTree };
struct Row {
  const char* name;
  RowKind kind;
};
constexpr Row kRows[] = {
    {"TREE", RowKind::kTree},          {"LIST", RowKind::kOwnSession},
    {"TEXT.TXT", RowKind::kFile},      {"UNIX.TXT", RowKind::kFile},
    {"LONG.TXT", RowKind::kFile},      {"DATA.BIN", RowKind::kFile},
    {"ONELINE.TXT", RowKind::kFile},   {"SEARCH", RowKind::kBrowser},
    {"REGEX", RowKind::kBrowser},      {"MIXED", RowKind::kBrowser},
    {"PAGER", RowKind::kBrowser},      {"WRAP", RowKind::kBrowser},
    {"NAMES", RowKind::kBrowser},      {"ZIP", RowKind::kOwnSession},
    {"UNPACK", RowKind::kOwnSession},  {"GROWING", RowKind::kOwnSession},
    {"HUGE", RowKind::kBrowser},
};

// A name that is no row's is taken for a file of the bench's directory.
RowKind KindOf(const std::string& name) {
  for (const Row& row : kRows) {
    if (name == row.name) return row.kind;
  }
  return RowKind::kFile;
}

}  // namespace
}  // namespace fvx

// With arguments, only what is named: TREE (the directory tree of
// FVX_BENCH_TREE, or /usr), LIST (the file picker's directory listing),
// the files TEXT.TXT, UNIX.TXT, LONG.TXT, DATA.BIN and ONELINE.TXT, SEARCH
// (the search rows), REGEX (the regex search rows, on files of their
// own), MIXED (a UTF-8 file read in both character sets), PAGER (coloured
// program output drawn and as bytes), WRAP (wrapping and line numbers on
// TEXT.TXT and LONG.TXT), NAMES (the directory of 10,000 names), ZIP (the
// archives), UNPACK (compressed files), GROWING (a pipe and a followed
// log, beside less) and HUGE (the files of 8 GiB).
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<std::string> names(argv + 1, argv + argc);
  if (names.empty()) {
    for (const fvx::Row& row : fvx::kRows) names.emplace_back(row.name);
  }
  const auto named = [&names](const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const auto named_of_kind = [&names](fvx::RowKind kind) {
    return std::any_of(names.begin(), names.end(),
                       [kind](const std::string& name) { return fvx::KindOf(name) == kind; });
  };
  int status = 0;
  if (named("TREE")) {
    try {
      fvx::RunTreeBench(std::getenv("FVX_BENCH_TREE") != nullptr ? std::getenv("FVX_BENCH_TREE")
                                                                  : "/usr");
    } catch (const std::exception& error) {
      std::cerr << "fvx-bench: " << error.what() << "\n";
      status = 1;
    }
  }
  std::vector<std::string> files;
  for (const std::string& name : names) {
    if (fvx::KindOf(name) == fvx::RowKind::kFile) files.push_back(name);
  }
  if (files.empty() && !named_of_kind(fvx::RowKind::kBrowser) &&
      !named_of_kind(fvx::RowKind::kOwnSession)) {
    return status;
  }
  const fs::path dir = fs::temp_directory_path() /
                       ("fvx-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  try {
    if (named("LIST")) {
      fvx::RunDirListBench(dir / "lists");
      fs::remove_all(dir / "lists");
    }
    if (!files.empty() || named_of_kind(fvx::RowKind::kBrowser)) {
      std::cout << "Making test files in " << dir << " ...\n" << std::flush;
      if (!files.empty() || named("NAMES") || named("SEARCH") || named("WRAP")) {
        fvx::MakeFiles(dir);
        fvx::MakeSearchFiles(dir);
      }
      if (named("REGEX")) fvx::MakeRegexFiles(dir);
      fvx::Bench bench(dir);
      std::cout << "Page cache: " << bench.Pages() << " pages of 4096 bytes" << std::endl;
      std::vector<fvx::Figures> measured;
      for (const std::string& name : files) {
        if (name == "ONELINE.TXT") {
          fvx::Print(bench.MeasureKeys(name));
        } else {
          measured.push_back(bench.Measure(name));
          fvx::Print(measured.back());
        }
      }
      auto find = [&](const std::string& name) -> const fvx::Figures* {
        for (const fvx::Figures& f : measured) {
          if (f.file == name) return &f;
        }
        return nullptr;
      };
      if (find("LONG.TXT") != nullptr && find("TEXT.TXT") != nullptr) {
        fvx::PrintPagingPerByte(*find("LONG.TXT"), *find("TEXT.TXT"));
      }
      if (named("SEARCH")) fvx::RunSearchBench(bench.Viewer(), dir);
      if (named("REGEX")) {
        fvx::RunRegexBench(bench.Viewer(), dir);
        fs::remove(dir / "BIGLOG.TXT");
        fs::remove(dir / "MIBLINES.TXT");
      }
      if (named("WRAP")) fvx::RunWrapBench(bench.Viewer(), dir);
      if (named("MIXED")) fvx::RunCharsetBench(bench.Viewer(), dir);
      if (named("PAGER")) fvx::RunPagerBench(bench.Viewer(), dir);
      if (named("NAMES")) fvx::RunNamesBench(bench.Viewer(), dir);
      if (named("HUGE")) fvx::RunHugeBench(bench.Viewer(), dir);
    }
    // Sessions of its own, once the Browser bench has let go of its own.
    if (named("ZIP")) fvx::RunZipBench(dir);
    if (named("UNPACK")) fvx::RunUnpackBench(dir);
    if (named("GROWING")) fvx::RunGrowingBench(dir / "growing");
  } catch (const std::exception& error) {
    std::cerr << "fvx-bench: " << error.what() << "\n";
    status = 1;
  }
  fs::remove_all(dir);
  return status;
}
