// The directory tree figures of fvx-bench (tree_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

// Times BuildTree on a drive mounted on `host_dir`, which should hold far
// more directories than the tree's table, beside
// find DIR -maxdepth 3 -type d | head -210, and prints them.
void RunTreeBench(const std::filesystem::path& host_dir);

}  // namespace fvx
