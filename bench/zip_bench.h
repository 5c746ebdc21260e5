// The ZIP figures of fvx-bench (zip_bench.cpp).
#pragma once

#include <filesystem>

namespace fvx {

// Times reading the member list of a 1 GiB archive of 300 members, and
// viewing a 100 MiB
// deflated member (the whole view: the temporary directory, the command
// interpreter, pkunzip and unzip, the Browser built again and its first
// page, the clean-up) beside unzip -p of the same member into a file of the
// same directory. Makes its archives in `dir` and prints the figures.
void RunZipBench(const std::filesystem::path& dir);

}  // namespace fvx
