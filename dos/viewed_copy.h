// A copy that stands in for a file while it is viewed.
//
// A compressed file is viewed as its unpacked bytes, and an archive member
// as its extracted data; both lie in a background copy's private file
// (background_copy.h). While a copy stands for a DOS path, opening that
// path for reading opens the copy, under the path's own name, so the
// Browser reads the copy and shows the name it was asked for. Nothing else
// changes: the path still exists (or not) as before, and writes go where
// they always went.
#pragma once

#include <string>

namespace fvx {

// `dos_path` (any form; it is made full) opens `host_file` from now on.
void SetViewedCopy(const std::string& dos_path, const std::string& host_file);
void ClearViewedCopy(const std::string& dos_path);
// The host file standing for `dos_path`, or "".
std::string ViewedCopyOf(const std::string& dos_path);

}  // namespace fvx
