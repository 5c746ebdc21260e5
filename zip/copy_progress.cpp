// Waiting for a copy; see copy_progress.h.
//
// Keys typed while the copy runs stay queued for the view that follows,
// except an Esc, which stops the copy.
#include "zip/copy_progress.h"

#include <chrono>
#include <vector>

#include "toolkit/keyboard.h"
#include "toolkit/types.h"

namespace fvx::zip {

namespace {

constexpr std::chrono::milliseconds kRound{50};
constexpr std::chrono::milliseconds kFirstScreenRound{2};
// Keys are looked at once the copy has had this long: a small copy is
// done by then, so an Esc typed ahead is the view's and not the copy's.
constexpr std::chrono::milliseconds kKeyGrace{300};

// Esc stops the copy (true); keys typed ahead are for the view that
// follows: back in their order.
bool LookAtKeys(BackgroundCopy& copy) {
  std::vector<KeyPress> typed;
  bool stop = false;
  while (KeyWaiting()) {
    const KeyPress press = ReadKeyPress();
    if (press.key == keys::kEsc) {
      stop = true;
      break;
    }
    typed.push_back(press);
  }
  for (auto it = typed.rbegin(); it != typed.rend(); ++it) UnreadKey(*it);
  if (stop) copy.Stop();
  return stop;
}

}  // namespace

bool WaitForCopy(BackgroundCopy& copy, const std::function<void(std::int64_t)>& progress) {
  const auto keys_from = std::chrono::steady_clock::now() + kKeyGrace;
  while (!copy.WaitDone(kRound)) {
    if (progress) progress(copy.Copied());
    if (std::chrono::steady_clock::now() >= keys_from && LookAtKeys(copy)) return true;
  }
  return false;
}

bool WaitForFirstScreen(BackgroundCopy& copy, std::int64_t bytes) {
  const auto keys_from = std::chrono::steady_clock::now() + kKeyGrace;
  while (!copy.WaitDone(kFirstScreenRound)) {
    if (copy.Copied() >= bytes) return false;
    if (std::chrono::steady_clock::now() >= keys_from && LookAtKeys(copy)) return true;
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
