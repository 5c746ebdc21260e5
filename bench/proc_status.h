// One figure of /proc/self/status, for the bench's memory columns.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace fvx {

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

}  // namespace fvx
