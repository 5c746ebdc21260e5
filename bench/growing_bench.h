// The figures of files that grow while they are viewed in fvx-bench
// (growing_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

// Times, on the real fvx in a tmux pane of 80 x 25, the first screen of a
// pipe from its first byte, and the delay from an append to a followed
// log until it shows, each beside less (reading the same pipe; less +F on
// the same log) measured the same way. Makes its files in `dir`; prints
// nothing but a note when tmux or less is missing.
void RunGrowingBench(const std::filesystem::path& dir);

}  // namespace fvx
