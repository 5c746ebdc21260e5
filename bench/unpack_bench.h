// The figures of compressed files and archives other than ZIP in fvx-bench
// (unpack_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

// Times the first screen and End of a 1 GiB log compressed with gzip and
// with zstd (unpacking into the private copy, the open, the first page;
// then counting to the end) beside zcat FILE | wc -l and zstdcat FILE |
// wc -l, and viewing a 100 MiB member of a .tar.gz (list, unpack, first
// page, clean-up) beside tar -xOzf ARCHIVE MEMBER | wc -c. Makes its files
// in `dir` and prints the figures.
void RunUnpackBench(const std::filesystem::path& dir);

}  // namespace fvx
