// The program-output figures of fvx-bench (pager_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes 64 MiB of coloured git-log-like output in `dir`, times paging
// through it shown as program output and shown as its bytes, read in code
// page 437 and in UTF-8, and prints them with their ratio. The file is
// removed afterwards.
void RunPagerBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
