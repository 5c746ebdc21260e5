// Directory entries made by hand for the line and sort tests.
#pragma once

#include <cstdint>
#include <string>

#include "filesel/dir_entry.h"

namespace fvx::test {

// A DOS packed date and time (date in the high half).
inline std::uint32_t Packed(int year, int month, int day, int hour, int minute) {
  const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
  const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5);
  return date << 16 | time;
}

inline DirEntry FileEntry(const std::string& name, std::int64_t size, std::uint32_t when) {
  DirEntry entry;
  entry.SetAttr(dosattr::kArchive);
  entry.SetName(name);
  entry.SetSize(size);
  entry.SetTimeDate(when);
  return entry;
}

inline DirEntry DirectoryEntry(const std::string& name, std::uint32_t when) {
  DirEntry entry;
  entry.SetAttr(dosattr::kDirectory);
  entry.SetName(name);
  entry.SetTimeDate(when);
  return entry;
}

}  // namespace fvx::test
