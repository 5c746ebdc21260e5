// How much may still be written into a file system before it is full.
//
// Copies of unpacked data are bounded by this: a small compressed file can
// unpack to far more than the disk holds, so the copy stops while a
// reserve is still free (a twentieth of the file system, at most 64 MiB),
// and the rest of the machine keeps room to work.
#pragma once

#include <cstdint>
#include <string>

namespace fvx {

// Bytes that may still go into the file system holding `host_path` before
// its reserve is reached; 0 when none; a very large number when the file
// system cannot be asked.
std::int64_t RoomToWrite(const std::string& host_path);

}  // namespace fvx
