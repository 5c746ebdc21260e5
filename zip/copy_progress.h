// Waiting for a background copy (dos/background_copy.h) while the user
// may stop it, and the note its end leaves for the user.
//
// Used wherever unpacked data is viewed: a compressed file, a member of an
// archive other than ZIP. Esc stops the copy and what came is viewed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dos/background_copy.h"

namespace fvx::zip {

inline constexpr char kUnpackingNote[] = "Unpacking";

// Waits until the copy is done; `progress` is called with the bytes copied
// so far every round (about 50 ms) while it runs. Esc stops the copy;
// other keys typed meanwhile stay for what follows. Gives true when Esc
// stopped it.
bool WaitForCopy(BackgroundCopy& copy, const std::function<void(std::int64_t)>& progress);

// Waits until the copy has its first `bytes` (a first screen and more) or
// is done, whichever comes first, so that the view of what it copies can
// open while it goes on; Esc stops the copy, other keys stay. True when
// Esc stopped it.
bool WaitForFirstScreen(BackgroundCopy& copy, std::int64_t bytes);
inline constexpr std::int64_t kFirstScreenBytes = 64 * 1024;

// The message a finished copy leaves, or "" when it came whole (or was
// stopped on purpose): "Damaged compressed data after byte N", "Disk
// full: showing the first N bytes", "Error reading file".
std::string CopyEndNote(const BackgroundCopy& copy);

}  // namespace fvx::zip
