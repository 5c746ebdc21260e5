// The search figures of fvx-bench (search_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes the search bench's own files in `dir` (a log, a file of near
// misses); the text and binary files come from the main bench.
void MakeSearchFiles(const std::filesystem::path& dir);

// Times whole-file searches for strings that do not occur, forward and
// backward, each beside grep -c -F (grep -c -i -F with U) on the same
// file, and prints them with their goals. Pre: the files of
// MakeSearchFiles and the main bench's TEXT.TXT, UNIX.TXT and DATA.BIN are
// in `dir`, which is drive C.
void RunSearchBench(Browser& browser, const std::filesystem::path& dir);

}  // namespace fvx
