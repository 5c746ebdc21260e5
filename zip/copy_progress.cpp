// Waiting for a copy; see copy_progress.h.
//
// The first wait comes before any key is looked at: a small copy is done
// by then, and keys typed ahead for the view that follows stay queued.
#include "zip/copy_progress.h"

#include <chrono>

#include "toolkit/keyboard.h"
#include "toolkit/types.h"

namespace fvx::zip {

namespace {
constexpr std::chrono::milliseconds kRound{50};
}  // namespace

bool WaitForCopy(BackgroundCopy& copy, const std::function<void(std::int64_t)>& progress) {
  while (!copy.WaitDone(kRound)) {
    if (progress) progress(copy.Copied());
    while (KeyWaiting()) {
      if (ReadKeyCode() == keys::kEsc) {
        copy.Stop();
        return true;
      }
    }
  }
  return false;
}

std::string CopyEndNote(const BackgroundCopy& copy) {
  const std::string count = std::to_string(copy.Copied());
  switch (copy.End()) {
    case CopyEnd::kDamaged: return "Damaged compressed data after byte " + count;
    case CopyEnd::kDiskFull: return "Disk full: showing the first " + count + " bytes";
    case CopyEnd::kReadError: return "Error reading file";
    case CopyEnd::kWriteError: return "Error writing to file";
    default: return {};
  }
}

}  // namespace fvx::zip
