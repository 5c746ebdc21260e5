// Compressed files and archive members; see unpack_bench.h.
//
// The log is lines of a web server's kind with varying numbers, so that it
// compresses about as real logs do (some 8 to 1). The views run the
// shell's own steps on a scripted console: PrepareToOpen unpacks as a file
// named on the command line is unpacked, and the member view is the one
// Return gives in the member list, with F10 waiting so it ends once its
// first page is drawn. The first screen comes once its bytes are
// unpacked, while the rest goes on; End is measured once the unpacking is
// done, as a user who waits for it to end and presses End sees it.
#include "bench/unpack_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bench/measure.h"
#include "browser/browser.h"
#include "dos/dos.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "shell/unpacked_file.h"
#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"
#include "zip/member_table.h"
#include "zip/other_archive.h"

namespace fvx {
namespace {

constexpr int kRuns = 3;
constexpr std::int64_t kLogBytes = std::int64_t{1} << 30;
constexpr std::int64_t kMemberBytes = std::int64_t{100} << 20;

void MakeLog(const std::filesystem::path& path, std::int64_t size) {
  std::mt19937 engine(2027);
  auto random = [&engine] { return static_cast<unsigned>(engine()); };
  const char* paths[] = {"/", "/index.html", "/api/items", "/static/app.js", "/login"};
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  char line[160];
  for (std::int64_t written = 0; written < size;) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      std::snprintf(line, sizeof line,
                    "Jan  3 12:%02u:%02u host web[%u]: 10.0.%u.%u GET %s %u %u bytes in %u ms\n",
                    random() % 60, random() % 60, 1000 + random() % 50, random() % 256,
                    random() % 256, paths[random() % 5], random() % 2 == 0 ? 200U : 404U,
                    random() % 100000, random() % 900);
      chunk += line;
    }
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), size - written));
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    written += static_cast<std::int64_t>(n);
  }
}

bool Run(const std::string& line) {
  if (std::system(line.c_str()) == 0) return true;
  std::cerr << "fvx-bench: failed: " << line << "\n";
  return false;
}

std::string Goal(double ratio, double goal) {
  char text[48];
  std::snprintf(text, sizeof text, "   goal <= %.1fx%s", goal, ratio <= goal ? "" : "  (goal missed)");
  return text;
}

void Row(const std::string& what, double seconds, const std::string& tail) {
  std::string label = what;
  label.resize(40, ' ');
  std::cout << "  " << label << Ms(seconds) << tail << "\n";
}

}  // namespace

void RunUnpackBench(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::cout << "\nMaking the compressed files ...\n" << std::flush;
  MakeLog(dir / "app.log", kLogBytes);
  const std::string log = (dir / "app.log").string();
  if (!Run("gzip -c '" + log + "' > '" + log + ".gz'") ||
      !Run("zstd -q -c '" + log + "' > '" + log + ".zst'")) {
    return;
  }
  fs::remove(dir / "app.log");
  fs::create_directories(dir / "stage");
  MakeLog(dir / "stage" / "BOOK.TXT", kMemberBytes);
  if (!Run("cd '" + (dir / "stage").string() + "' && tar czf ../BOOK.TGZ BOOK.TXT")) return;
  fs::remove_all(dir / "stage");
  fs::create_directories(dir / "copies");
  setenv("TMPDIR", (dir / "copies").c_str(), 1);

  auto scripted = std::make_unique<ScriptedConsole>();
  ScriptedConsole& console = *scripted;
  ToolkitSession toolkit(std::move(scripted));
  DosSession dos("C=" + dir.string(), 0);
  shell::Shell shell;
  if (!shell::SetupAll(shell)) return;
  shell::ShellState& state = shell.state;
  Browser& browser = *state.browser;
  browser.ShowWindow();

  std::cout << "\nCompressed files and archive members\n"
            << "  operation                                       ms   vs ref\n";
  const struct {
    const char* file;
    const char* cat;
  } logs[] = {{"app.log.gz", "zcat"}, {"app.log.zst", "zstdcat"}};
  for (const auto& l : logs) {
    const std::string host = (dir / l.file).string();
    const std::string dos_name = DosPathOfHost(host);
    double reference = 1e30;
    double first = 1e30;
    double end = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      reference = std::min(reference, TimeCommand(std::string(l.cat) + " '" + host + "' | wc -l > /dev/null"));
      state.unpacked.reset();
      browser.CloseFile();
      double first_now = 0;
      const double end_now = TimeOf([&] {
        first_now = TimeOf([&] {
          shell::PrepareToOpen(state, dos_name);
          browser.OpenFile(dos_name);
          browser.UpdateContents();
        });
        while (!state.unpacked->Copy().Done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        browser.EndOfFile(false);
      });
      first = std::min(first, first_now);
      end = std::min(end, end_now);
    }
    std::cout << "  " << l.file << " (1 GiB unpacked); reference " << l.cat << " | wc -l\n";
    Row(std::string(l.cat) + " | wc -l", reference, Ratio(reference, reference));
    Row("first screen", first, std::string(10, ' ') + (first <= 0.1 ? "   goal <= 100 ms" : "   goal <= 100 ms  (goal missed)"));
    Row("End (unpack, open, count to the end)", end, Ratio(end, reference) + Goal(end / reference, 1.2));
  }
  browser.CloseFile();
  state.unpacked.reset();

  const std::string archive = (dir / "BOOK.TGZ").string();
  zip::MemberTable table;
  if (!table.Allocate()) return;
  zip::OtherArchive other;
  shell::SelectionState& sel = shell.Selection();
  sel.ArchiveName = "C:\\BOOK.TGZ";
  sel.MemberName = "BOOK.TXT";
  double tar = 1e30;
  double view = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    tar = std::min(tar, TimeCommand("tar -xOzf '" + archive + "' BOOK.TXT | wc -c > /dev/null"));
    console.PushKeys({0x4400});  // F10 ends the view once its page is drawn
    view = std::min(view, TimeOf([&] {
      if (other.ReadInto(shell, "C:\\BOOK.TGZ", table) == 1) other.ViewMember(shell, 1);
    }));
  }
  std::cout << "  BOOK.TGZ: one member of 100 MiB; reference tar -xOzf | wc -c\n";
  Row("tar -xOzf | wc -c", tar, Ratio(tar, tar));
  Row("member view (list, unpack, first page)", view, Ratio(view, tar) + Goal(view / tar, 1.3));
  if (!fs::is_empty(dir / "copies")) std::cout << "  !! a copy was left behind\n";
}

}  // namespace fvx
