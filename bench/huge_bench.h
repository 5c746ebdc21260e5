// The figures of fvx-bench on files of 8 GiB (huge_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes an 8 GiB file of real lines in `dir` (drive C), once with CR LF and
// once with LF line ends, each in turn, and times on it the first End
// beside wc -l (goal at most 1.0x) and a search for an absent string over
// the whole file beside grep -c -F (goal at most 0.6x), with the resident
// memory before and after (flat). Each file is removed once measured.
void RunHugeBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
