// The wrapped-line and line-number figures of fvx-bench (wrap_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Views TEXT.TXT (256 MiB of mixed lines) and LONG.TXT (64 MiB of 1 MiB
// lines), made by the Browser bench in `dir`, plain, wrapped, with the
// number column and with both, and prints the cost of a PageDown, of a
// PageUp and of End in each against plain paging.
void RunWrapBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
