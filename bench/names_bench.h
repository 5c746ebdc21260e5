// The name figures of fvx-bench (names_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

class Browser;

// Makes a directory of 10,000 names sharing one stem below `root` (the
// bench's drive C), times opening one file in it and a find over it beside
// ls -U of it, prints the figures and removes the directory.
void RunNamesBench(Browser& browser, const std::filesystem::path& root);

}  // namespace fvx
