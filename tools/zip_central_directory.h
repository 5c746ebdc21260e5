// The central directory of a ZIP archive, read for pkunzip from an open
// file (the reader itself is zipdir/central_directory.h, the viewer's too).
//
// pkunzip must know exactly which members exist and what they are before
// it lets unzip extract one: the stored names byte for byte (to escape them
// for unzip's pattern matching), and whether a member is a directory or a
// symlink (to refuse it). Listing tools print names in a form meant for
// people, so the directory is read here.
#pragma once

#include <string>
#include <vector>

#include "zipdir/central_directory.h"

namespace pkunzip {

using ZipEntry = fvx::zipdir::CentralEntry;

// Reads the directory of the archive open on `fd`; false with a reason in
// `error` when it is not an archive this reader understands.
bool ReadCentralDirectory(int fd, std::vector<ZipEntry>& entries, std::string& error);

}  // namespace pkunzip
