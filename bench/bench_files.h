// The files the bench rows make: written chunk by chunk, so that files of
// many GiB never stand in memory whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fvx {

// Writes `size` bytes to `path`: the chunks `fill` makes one after another
// (each into an emptied string), the last one cut at `size`.
inline void WriteChunks(const std::filesystem::path& path, std::int64_t size,
                        const std::function<void(std::string&)>& fill) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  for (std::int64_t written = 0; written < size;) {
    chunk.clear();
    fill(chunk);
    const auto n = std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), size - written);
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    written += n;
  }
}

}  // namespace fvx
