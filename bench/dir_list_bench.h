// The directory-list figures of fvx-bench (dir_list_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

// Makes a directory of 600 files and one of 100,000 under `dir`, times
// the file picker's LoadList on each (the list keeps the first 608) beside
// ls -U of the same directory, and prints them with the resident memory
// the listing added. Brings up toolkit and DOS sessions of its own, so it
// runs while no other session is up.
void RunDirListBench(const std::filesystem::path& dir);

}  // namespace fvx
