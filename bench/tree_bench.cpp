// Building a drive's directory tree against find, in the same run.
//
// The drive is mounted on a large host directory (/usr by default), so the
// tree's table of 210 entries fills long before the walk is done: the
// figure shows that the build stops reading there. find is given the same
// task as closely as a shell line can: list directories until 210 lines
// are out. Each figure is the best of a few runs taken in turns, the OS
// caches warm; the first build, which lists every directory and builds
// its 8.3 view (the later ones find the views kept), is shown beside.
#include "bench/tree_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "bench/measure.h"
#include "dos/dos.h"
#include "filesel/dir_tree.h"
#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"

namespace fvx {

namespace {

constexpr int kRuns = 5;

}  // namespace

void RunTreeBench(const std::filesystem::path& host_dir) {
  ToolkitSession toolkit(std::make_unique<ScriptedConsole>());
  DosSession dos("C=" + host_dir.string(), 0);
  std::unique_ptr<filesel::DirTree> tree =
      filesel::DirTree::CreateDirTree({28, 4, 53, 22}, ColorSet{}, 0, 3990);
  if (!tree) throw std::runtime_error("the directory tree could not be built");
  tree->TreeOptionsOn(filesel::treeopt::kUpperCase | filesel::treeopt::kFlagCurrent);

  const std::string find = "find '" + host_dir.string() + "' -maxdepth 3 -type d | head -210 > /dev/null";
  double build = 1e30;
  double first = 0;  // every directory listed and its 8.3 view built
  double found = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    found = std::min(found, TimeCommand(find));
    const double once = TimeOf([&] { tree->BuildTree(); });
    if (run == 0) first = once;
    build = std::min(build, once);
  }

  std::cout << "\nDirectory tree of " << host_dir.string() << " (" << tree->Count() << " of at most "
            << tree->Capacity() << " directories)\n";
  std::cout << "  operation                          ms     vs find\n";
  auto row = [&](const char* what, double seconds, double goal) {
    std::string label = what;
    label.resize(28, ' ');
    std::cout << "  " << label << Ms(seconds) << Ratio(seconds, found);
    if (goal > 0) {
      std::printf("   <= %.1fx find%s", goal, seconds <= goal * found ? "" : "  (goal missed)");
    }
    std::cout << "\n";
  };
  row("find | head -210", found, 0);
  row("BuildTree, first", first, 0);
  row("BuildTree", build, 1.5);
}

}  // namespace fvx
