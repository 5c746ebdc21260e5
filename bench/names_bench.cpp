// The 8.3 view of a large directory against ls -U, in the same run.
//
// The directory holds 10,000 names of one stem ("report number 00001.txt"
// ...), so every name needs an alias and all of them compete for the
// numbers of one stem, cut shorter as the numbers grow. Opening one file in
// it (the last, whose alias is the last to be found) and a find over it
// ("*.*", every record fetched) are each timed twice: with the directory's
// view dropped first, so that it is listed and its view built as on a first
// visit, and with the view kept from the run before. Each figure is the
// best of a few runs taken in turns with ls -U, so both see the same load
// and a warm OS cache. Once made, the directory's time is set an hour back,
// as for a directory that has not just been written: the name cache does
// not keep the view of one that changed a moment ago.
//
// ls -U reads the names alone; a find also gives each record its size,
// date and attributes, two system calls per entry (a stat and an access
// check), so ls -U -l, which stats every entry too, is shown beside it.
//
// Memory: the resident size before the rows, after the first run and after
// the last (flat: the view is kept once, the records of a find freed), and
// the process's peak.
#include "bench/names_bench.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "bench/measure.h"
#include "browser/browser.h"
#include "dos/dos_state.h"

namespace fvx {

namespace {

constexpr int kRuns = 7;
constexpr int kNames = 10000;

std::vector<std::string> MakeNames(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> names;
  for (int i = 1; i <= kNames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "report number %05d.txt", i);
    std::ofstream(dir / name) << "report " << i << "\r\n";
    names.emplace_back(name);
  }
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec - 3600, now.tv_nsec}};
  if (utimensat(AT_FDCWD, dir.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + dir.string());
  return names;
}

struct Row {
  std::string label;
  double goal = 0;  // at most this many times ls -U; 0: none
  double best = 1e30;
};

}  // namespace

void RunNamesBench(Browser& browser, const std::filesystem::path& root) {
  const std::filesystem::path dir = root / "NAMES";
  const auto hosts = MakeNames(dir);
  const auto table = dosnames::BuildNameTable(hosts);
  const std::string last = "C:\\NAMES\\" + table.back().dos;
  NameCache& names = CurrentDosState().names;
  const long resident_before = ProcStatusKib("VmRSS:");
  long resident_first = 0;

  const std::string ls = "ls -U '" + dir.string() + "' > /dev/null";
  const std::string ls_long = "ls -U -l '" + dir.string() + "' > /dev/null";
  const auto open = [&] {
    browser.OpenFile(last);
    if (browser.TakeStatus() != 0) throw std::runtime_error("cannot open " + last);
    browser.UpdateContents();
  };
  const auto find = [&] {
    SearchRec rec;
    int found = 0;
    for (DosError e = FindFirst("C:\\NAMES\\*.*", 0, rec); e == doserr::kOk; e = FindNext(rec)) ++found;
    if (found != kNames) throw std::runtime_error("the find listed " + std::to_string(found) + " names");
  };
  const auto drop = [&] { names.Forget(dir.string()); };

  std::vector<Row> rows = {
      {"ls -U", 0},
      {"ls -U -l", 0},
      {"OpenFile, directory new", 2},
      {"OpenFile, view kept", 0},
      {"Find *.*, directory new", 2},
      {"Find *.*, view kept", 1.5},
  };
  for (int run = 0; run < kRuns; ++run) {
    const double times[] = {
        TimeCommand(ls),
        TimeCommand(ls_long),
        (drop(), TimeOf(open)),
        TimeOf(open),
        (drop(), TimeOf(find)),
        TimeOf(find),
    };
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].best = std::min(rows[i].best, times[i]);
    if (run == 0) resident_first = ProcStatusKib("VmRSS:");
  }
  const long resident_after = ProcStatusKib("VmRSS:");

  std::cout << "\nA directory of " << kNames << " names of one stem (\"" << hosts.front() << "\" ...), "
            << "opening " << last << "\n";
  std::cout << "  operation                          ms    vs ls -U   goal\n";
  for (const Row& row : rows) {
    std::string label = row.label;
    label.resize(28, ' ');
    char figures[96];
    char goal[48] = "";
    const double ratio = row.best / rows[0].best;
    if (row.goal > 0) {
      std::snprintf(goal, sizeof goal, "<= %.1fx ls -U%s", row.goal, ratio <= row.goal ? "" : "  (goal missed)");
    }
    std::snprintf(figures, sizeof figures, "%10.3f %8.2fx   %s", row.best * 1000, ratio, goal);
    std::cout << "  " << label << figures << "\n";
  }
  std::cout << "  resident " << resident_before << " KiB before, " << resident_first << " KiB after one run, "
            << resident_after << " KiB after " << kRuns << "; peak resident " << ProcStatusKib("VmHWM:")
            << " KiB\n";
  std::filesystem::remove_all(dir);
}

}  // namespace fvx
