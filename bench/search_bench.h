// The search figures of fvx-bench (search_bench.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace fvx {

class Browser;

// Times whole-file searches for a string that does not occur in the file,
// forward and backward, with and without U, beside grep -c -F and
// grep -c -i -F of the same string, and prints them.
void RunSearchBench(Browser& browser, const std::filesystem::path& host,
                    const std::string& dos_name);

}  // namespace fvx
