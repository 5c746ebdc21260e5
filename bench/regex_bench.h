// The regex search figures of fvx-bench (regex_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes the regex bench's files in `dir`: a log of 1 GiB and a file of
// 64 MiB of the same text in lines of 1 MiB.
void MakeRegexFiles(const std::filesystem::path& dir);

// Times whole-file regex searches (option R) for patterns that match no
// line, beside rg -c and grep -c -E on the same file, and prints them with
// their goals. Pre: the files of MakeRegexFiles are in `dir`, which is
// drive C.
void RunRegexBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
