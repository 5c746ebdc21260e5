// Compression by first bytes; see archive_reader.h.
//
// Each stream format begins with a fixed signature, except the old LZMA
// "alone" format, which begins with its coder properties: a byte of at most
// 224, a dictionary size of 2^n or 2^n + 2^(n-1), and an unpacked size that
// is either unknown (all ones) or below 2^48. Checking all three keeps
// ordinary files that happen to begin with 0x5D (a "]") out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "archive/archive_reader.h"

namespace fvx::archive {

namespace {

struct Signature {
  Compression compression;
  std::array<std::uint8_t, 6> bytes;
  std::size_t length;
};

constexpr std::array<Signature, 8> kSignatures = {{
    {Compression::kGzip, {0x1F, 0x8B}, 2},
    {Compression::kCompress, {0x1F, 0x9D}, 2},
    {Compression::kBzip2, {'B', 'Z', 'h'}, 3},
    {Compression::kXz, {0xFD, '7', 'z', 'X', 'Z', 0x00}, 6},
    {Compression::kZstd, {0x28, 0xB5, 0x2F, 0xFD}, 4},
    {Compression::kLz4, {0x04, 0x22, 0x4D, 0x18}, 4},  // the frame format
    {Compression::kLz4, {0x02, 0x21, 0x4C, 0x18}, 4},  // the legacy format
    {Compression::kLzip, {'L', 'Z', 'I', 'P'}, 4},
}};

bool LooksLikeLzmaAlone(const std::uint8_t* head, std::size_t count) {
  if (count < kMagicBytes || head[0] > 224) return false;
  const std::uint32_t dictionary = static_cast<std::uint32_t>(head[1]) |
                                   static_cast<std::uint32_t>(head[2]) << 8 |
                                   static_cast<std::uint32_t>(head[3]) << 16 |
                                   static_cast<std::uint32_t>(head[4]) << 24;
  bool dictionary_ok = false;
  for (int n = 12; n <= 30 && !dictionary_ok; ++n) {
    const std::uint32_t power = 1U << n;
    dictionary_ok = dictionary == power || dictionary == power + (power >> 1);
  }
  if (!dictionary_ok) return false;
  bool unknown_size = true;
  for (std::size_t i = 5; i < 13; ++i) unknown_size = unknown_size && head[i] == 0xFF;
  return unknown_size || (head[11] == 0 && head[12] == 0);
}

}  // namespace

Compression CompressionOf(const std::uint8_t* head, std::size_t count) {
  for (const Signature& signature : kSignatures) {
    if (count >= signature.length &&
        std::memcmp(head, signature.bytes.data(), signature.length) == 0) {
      if (signature.compression == Compression::kBzip2 && (count < 4 || head[3] < '1' || head[3] > '9')) {
        continue;
      }
      return signature.compression;
    }
  }
  return LooksLikeLzmaAlone(head, count) ? Compression::kLzma : Compression::kNone;
}

Compression CompressionOfFile(const std::string& host_path) {
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Compression::kNone;
  std::array<std::uint8_t, kMagicBytes> head{};
  ssize_t got = 0;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = read(fd, head.data(), head.size());
  close(fd);
  return got > 0 ? CompressionOf(head.data(), static_cast<std::size_t>(got)) : Compression::kNone;
}

const char* CompressionName(Compression compression) {
  switch (compression) {
    case Compression::kNone: return "";
    case Compression::kGzip: return "GZIP";
    case Compression::kBzip2: return "BZIP2";
    case Compression::kXz: return "XZ";
    case Compression::kLzma: return "LZMA";
    case Compression::kZstd: return "ZSTD";
    case Compression::kLz4: return "LZ4";
    case Compression::kLzip: return "LZIP";
    case Compression::kCompress: return "Z";
  }
  return "";
}

}  // namespace fvx::archive
