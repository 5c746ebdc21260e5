// The file picker's reading of a directory against ls -U.
//
// The list is set up as the file picker sets it up (37800 bytes, the full
// line, drive entries, sorted by name) and reads "*.*" with every attribute,
// which is two passes over the DOS directory search: the subdirectories,
// then the files. Of 100,000 files only the first 608 are kept. Each figure
// is the best of a few runs taken in turns with ls -U, the OS cache warm.
// The resident memory the reading adds is the peak it reached over what
// the process held before (the kernel's high-water mark is reset first).
#include "bench/dir_list_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "bench/measure.h"
#include "dos/dos.h"
#include "filesel/dir_list.h"
#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"

namespace fvx {

namespace {

constexpr int kRuns = 5;

// Files with names as a Linux directory has them: lower case, each a legal
// 8.3 name once upper-cased.
void MakeDirectory(const std::filesystem::path& dir, int files) {
  std::filesystem::create_directories(dir);
  char name[16];
  for (int i = 0; i < files; ++i) {
    std::snprintf(name, sizeof name, "f%07d.txt", i);
    std::ofstream(dir / name) << "x";
  }
}

struct ListFigures {
  int files = 0;
  int kept = 0;
  double ls = 1e30;
  double load = 1e30;
  long added_kib = -1;
};

ListFigures Measure(DirectoryList& list, const std::filesystem::path& host,
                    const std::string& dos_dir, int files) {
  ListFigures f;
  f.files = files;
  const std::string ls = "ls -U '" + host.string() + "' > /dev/null";
  for (int run = 0; run < kRuns; ++run) {
    f.ls = std::min(f.ls, TimeCommand(ls));
    list.SetMask(dos_dir + "*.*", dosattr::kAny);
    const long before = ProcStatusKib("VmRSS:");
    const bool reset = ResetPeakResident();
    f.load = std::min(f.load, TimeOf([&] { list.LoadList(); }));
    if (reset && before >= 0) f.added_kib = std::max(f.added_kib, ProcStatusKib("VmHWM:") - before);
  }
  f.kept = list.Count();
  return f;
}

void Print(const ListFigures& f) {
  // The list holds what it keeps; the directory's names beyond those are
  // not worth more than a few MiB.
  constexpr long kGoalKib = 4096;
  std::printf("  %7d files, %3d kept   ls -U %8.3f ms   LoadList %8.3f ms  %6.2fx   +%ld KiB   "
              "goal <= +%ld KiB%s\n",
              f.files, f.kept, f.ls * 1000, f.load * 1000, f.load / f.ls, f.added_kib, kGoalKib,
              f.added_kib <= kGoalKib ? "" : "  (goal missed)");
}

}  // namespace

void RunDirListBench(const std::filesystem::path& dir) {
  std::cout << "\nFile picker: LoadList of a directory beside ls -U (resident memory added)\n"
            << std::flush;
  MakeDirectory(dir / "few", 600);
  MakeDirectory(dir / "many", 100000);
  ToolkitSession toolkit(std::make_unique<ScriptedConsole>());
  DosSession dos("C=" + dir.string(), 0);
  auto list = DirectoryList::CreateDirList({20, 4, 60, 22}, ColorSet{}, 0, 37800);
  if (!list) throw std::runtime_error("the directory list could not be built");
  list->SetListOptions(dlopt::kUpperDirs | dlopt::kUpperFiles | dlopt::kDrives);
  list->SetDriveMarkers("", ":");
  list->SetSortRoutine(SortOrder::kByName);
  list->SetFullFormat("<dir>", "mm/dd/yy", "hh:mmt");
  list->SetErrorHandler([](int, StatusCode&, const std::string&) {});   // "Too many files"
  Print(Measure(*list, dir / "few", "C:\\FEW\\", 600));
  Print(Measure(*list, dir / "many", "C:\\MANY\\", 100000));
  list.reset();
}

}  // namespace fvx
