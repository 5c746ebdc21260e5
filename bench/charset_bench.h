// The character-set figures of fvx-bench (charset_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes a UTF-8 file of mixed scripts in `dir`, views it read as UTF-8
// and as code page 437, times paging through it and End in each reading,
// and prints them with their ratio. The file is removed afterwards.
void RunCharsetBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
