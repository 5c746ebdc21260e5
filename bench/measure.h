// What every bench file measures with: wall-clock times of a piece of work
// or of a shell line, the best of a few runs, the millisecond and ratio
// columns of the tables, and the memory figures of /proc/self/status.
//
// The best run, not the mean, is the figure: with the OS caches warm it is
// the one least disturbed by the rest of the machine, for fvx and for the
// command it is set beside alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace fvx {

// Seconds that `work()` took.
template <typename Work>
double TimeOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The least of `runs` figures of `once()`, which sets up a run and returns
// its seconds (so that the set-up stays out of the figure).
template <typename Once>
double Best(int runs, Once&& once) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, once());
  return best;
}

// The least of `runs` times of `work()`.
template <typename Work>
double BestTime(int runs, Work&& work) {
  return Best(runs, [&] { return TimeOf(work); });
}

// Seconds that the shell line took; a line that fails is told on standard
// error (its figure would be meaningless) and still timed.
inline double TimeCommand(const std::string& line) {
  return TimeOf([&] {
    if (std::system(line.c_str()) != 0) std::cerr << "failed: " << line << "\n";
  });
}

// The milliseconds column: `seconds` as "%10.3f" ms.
inline std::string Ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.3f", seconds * 1000);
  return text;
}

// The ratio column: `seconds` against the reference command's, "%8.2fx".
inline std::string Ratio(double seconds, double reference) {
  char text[32];
  std::snprintf(text, sizeof text, "%8.2fx", seconds / reference);
  return text;
}

// The value of a KiB field such as "VmHWM:" (the peak resident size) or
// "VmRSS:" (the resident size now); -1 when it cannot be read.
inline long ProcStatusKib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

// Resets the kernel's high-water mark of the resident size (VmHWM) to the
// size now; false where the kernel does not allow it.
inline bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

}  // namespace fvx
