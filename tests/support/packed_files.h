// Compressed files and archives for tests, made the way users get them:
// with the Debian tools (gzip, bzip2, xz, zstd, lz4, lzip, tar, cpio, 7z,
// ar), or byte by byte where a tool would refuse (hostile tar entries, the
// old compress format, which no packaged tool on the machine writes).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"

namespace fvx::test {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs `command` through the shell; true when it exited 0.
inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline bool HaveTool(const std::string& tool) {
  return Run("command -v " + tool + " >/dev/null 2>&1");
}

// `bytes` through `filter` (a command reading standard input and writing
// standard output, such as "gzip -c"); empty when the tool failed.
inline std::string Filtered(const std::filesystem::path& scratch, const std::string& filter,
                            const std::string& bytes) {
  const auto in = scratch / "filter-in";
  const auto out = scratch / "filter-out";
  WriteBytes(in, bytes);
  if (!Run(filter + " < '" + in.string() + "' > '" + out.string() + "' 2>/dev/null")) return {};
  std::string result = FileBytes(out);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return result;
}

// The old compress (.Z) format holding `text` (at most 250 bytes): every
// byte one 9-bit literal code, which every decoder of the format reads.
inline std::string CompressedLiterals(const std::string& text) {
  std::string out = {'\x1F', '\x9D', '\x90'};  // magic, block mode, 16-bit codes at most
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << held;
    held += 9;
    while (held >= 8) {
      out.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      held -= 8;
    }
  }
  if (held > 0) out.push_back(static_cast<char>(bits & 0xFF));
  return out;
}

// One entry of a hand-built tar: a type flag '0' file, '1' hard link, '2'
// symbolic link, '3' character device, '5' directory.
struct TarEntry {
  std::string name;
  std::string data;
  char type = '0';
  std::string link;
};

// A ustar archive of the entries, names and types exactly as given.
inline std::string TarOf(const std::vector<TarEntry>& entries) {
  std::string out;
  for (const TarEntry& e : entries) {
    std::string header(512, '\0');
    auto put = [&header](std::size_t at, const std::string& text) { header.replace(at, text.size(), text); };
    auto octal = [](std::uint64_t value, int width) {
      std::string digits(static_cast<std::size_t>(width - 1), '0');
      for (int i = width - 2; i >= 0 && value > 0; --i, value >>= 3) {
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + (value & 7));
      }
      return digits;
    };
    put(0, e.name.substr(0, 100));
    put(100, octal(0644, 8));
    put(108, octal(0, 8));
    put(116, octal(0, 8));
    put(124, octal(e.type == '0' ? e.data.size() : 0, 12));
    put(136, octal(1700000000, 12));
    put(148, "        ");
    header[156] = e.type;
    put(157, e.link.substr(0, 100));
    put(257, "ustar");
    put(263, "00");
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    put(148, octal(sum, 7));
    out += header;
    if (e.type == '0') {
      out += e.data;
      out.append((512 - e.data.size() % 512) % 512, '\0');
    }
  }
  out.append(1024, '\0');
  return out;
}

}  // namespace fvx::test
