// Replacing an existing file only once its new contents are complete.
//
// Creating a DOS file truncates it, so a write that fails half-way (a full
// disk, a read error in the middle of a copy, the program ended) would
// leave neither the old contents nor the new. Instead the new bytes go to a
// hidden file beside the old one, in the same directory and therefore on
// the same file system, carrying the old file's owner, group and mode; only
// when every byte is written and flushed is it renamed over the old file,
// which is atomic. On a failure the hidden file is removed and the old file
// was never touched.
//
// Where that cannot be done the file is truncated and written in place, as
// DOS does: a directory that takes no new entry from this user, or an old
// file whose owner or group the new one could not carry (a file of another
// user that this one may write). Known weakness: other hard links of the
// replaced file keep the old contents, and extended attributes are not
// carried over.
#pragma once

#include <string>

#include "dos/dos_types.h"

namespace fvx {

struct Replacement {
  int fd = -1;         // the hidden file, open for writing
  std::string temp;    // its host path
  std::string target;  // the host path it replaces (a real path, symlinks resolved)
  bool Active() const { return fd >= 0; }
};

// Opens a way to write the existing regular file `real_path` (symlinks
// already resolved). Either `replacement` is active and the bytes go to
// its descriptor, or `in_place` is a descriptor on the file itself,
// truncated. An error when the user may not write the file at all, or when
// neither way could be opened.
DosError BeginReplacement(const std::string& real_path, Replacement& replacement, int& in_place);

// Flushes and closes the hidden file and renames it over the target; on
// any failure it is removed and the target stays as it was. The DOS error,
// or 0.
DosError FinishReplacement(Replacement& replacement);

// Closes and removes the hidden file; the target stays as it was.
void DropReplacement(Replacement& replacement);

}  // namespace fvx
