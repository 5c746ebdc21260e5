// Reading a ZIP central directory; see zip_central_directory.h.
//
// The end record is searched backwards over the last 65557 bytes (its 22
// bytes plus the longest comment). When a count, size or offset there is
// at its maximum, the ZIP64 end record named by its locator holds the real
// value. An archive with data in front of it (a self-extractor) has all
// offsets shifted; the shift is the gap between where the directory should
// end and where the end record actually is.
#include "tools/zip_central_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace pkunzip {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint64_t kMaxDirectorySize = 256u << 20;  // far beyond any real archive

constexpr int kHostUnix = 3;
constexpr int kHostMacOsX = 19;
constexpr std::uint32_t kModeTypeMask = 0170000;
constexpr std::uint32_t kModeRegular = 0100000;
constexpr std::uint32_t kModeDirectory = 0040000;
constexpr std::uint32_t kModeSymlink = 0120000;
constexpr std::uint32_t kDosDirectoryBit = 0x10;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }
std::uint64_t U64(const unsigned char* p) { return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

bool ReadAt(int fd, std::uint64_t offset, std::size_t count, std::vector<unsigned char>& out) {
  out.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The Unix mode in the external attributes, for archives made on a Unix.
std::uint32_t UnixMode(const ZipEntry& e) {
  const int host = e.made_by >> 8;
  if (host != kHostUnix && host != kHostMacOsX) return 0;
  return e.external_attributes >> 16;
}

// The values the fixed fields hold at their maximum come from the ZIP64
// extra field, in this order: uncompressed size, compressed size, offset.
void ApplyZip64Extra(const unsigned char* extra, std::size_t length, ZipEntry& e) {
  std::size_t pos = 0;
  while (pos + 4 <= length) {
    const std::uint16_t id = U16(extra + pos);
    const std::uint16_t size = U16(extra + pos + 2);
    if (pos + 4 + size > length) return;
    if (id == 0x0001) {
      const unsigned char* field = extra + pos + 4;
      std::size_t left = size;
      for (std::uint64_t* value : {&e.uncompressed_size, &e.compressed_size, &e.local_offset}) {
        if (*value != 0xFFFFFFFF) continue;
        if (left < 8) return;
        *value = U64(field);
        field += 8;
        left -= 8;
      }
      return;
    }
    pos += 4u + size;
  }
}

}  // namespace

bool ZipEntry::IsDirectory() const {
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return true;
  if ((UnixMode(*this) & kModeTypeMask) == kModeDirectory) return true;
  return (external_attributes & kDosDirectoryBit) != 0 && UnixMode(*this) == 0;
}

bool ZipEntry::IsSymlink() const { return (UnixMode(*this) & kModeTypeMask) == kModeSymlink; }

bool ZipEntry::IsRegularFile() const {
  if (IsDirectory()) return false;
  const std::uint32_t type = UnixMode(*this) & kModeTypeMask;
  return type == 0 || type == kModeRegular;
}

bool ReadCentralDirectory(int fd, std::vector<ZipEntry>& entries, std::string& error) {
  entries.clear();
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < 22) {
    error = "not a ZIP archive";
    return false;
  }
  const auto file_size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t tail_size = std::min<std::uint64_t>(file_size, 65557);
  std::vector<unsigned char> tail;
  if (!ReadAt(fd, file_size - tail_size, tail_size, tail)) {
    error = "cannot read the archive";
    return false;
  }
  std::size_t end = std::string::npos;
  for (std::size_t i = tail.size() - 22 + 1; i-- > 0;) {
    if (U32(&tail[i]) == kEndSignature && i + 22 + U16(&tail[i + 20]) <= tail.size()) {
      end = i;
      break;
    }
  }
  if (end == std::string::npos) {
    error = "not a ZIP archive (no end of central directory)";
    return false;
  }
  const std::uint64_t end_offset = file_size - tail_size + end;
  std::uint64_t count = U16(&tail[end + 10]);
  std::uint64_t dir_size = U32(&tail[end + 12]);
  std::uint64_t dir_offset = U32(&tail[end + 16]);
  std::uint64_t dir_end = end_offset;

  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
    std::vector<unsigned char> locator, record;
    if (end_offset < 20 || !ReadAt(fd, end_offset - 20, 20, locator) || U32(locator.data()) != kZip64LocatorSignature) {
      error = "ZIP64 archive without its locator";
      return false;
    }
    // The locator's offset is shifted by bytes in front of the archive like
    // every other; the record then lies just before the locator.
    std::uint64_t record_offset = U64(&locator[8]);
    if (!ReadAt(fd, record_offset, 56, record) || U32(record.data()) != kZip64EndSignature) {
      record_offset = end_offset - 20 - 56;
      if (end_offset < 20 + 56 || !ReadAt(fd, record_offset, 56, record) ||
          U32(record.data()) != kZip64EndSignature) {
        error = "ZIP64 end record missing";
        return false;
      }
    }
    count = U64(&record[32]);
    dir_size = U64(&record[40]);
    dir_offset = U64(&record[48]);
    dir_end = record_offset;
  }
  if (dir_size > kMaxDirectorySize || dir_size > dir_end) {
    error = "central directory out of range";
    return false;
  }
  const std::uint64_t shift = dir_end - dir_size >= dir_offset ? dir_end - dir_size - dir_offset : 0;
  std::vector<unsigned char> dir;
  if (!ReadAt(fd, dir_offset + shift, static_cast<std::size_t>(dir_size), dir)) {
    error = "cannot read the central directory";
    return false;
  }

  std::size_t pos = 0;
  for (std::uint64_t n = 0; n < count; ++n) {
    if (pos + 46 > dir.size() || U32(&dir[pos]) != kCentralSignature) {
      error = "central directory damaged";
      return false;
    }
    const std::size_t name_length = U16(&dir[pos + 28]);
    const std::size_t extra_length = U16(&dir[pos + 30]);
    const std::size_t comment_length = U16(&dir[pos + 32]);
    if (pos + 46 + name_length + extra_length + comment_length > dir.size()) {
      error = "central directory damaged";
      return false;
    }
    ZipEntry e;
    e.made_by = U16(&dir[pos + 4]);
    e.flags = U16(&dir[pos + 8]);
    e.compressed_size = U32(&dir[pos + 20]);
    e.uncompressed_size = U32(&dir[pos + 24]);
    e.external_attributes = U32(&dir[pos + 38]);
    e.local_offset = U32(&dir[pos + 42]);
    e.name.assign(reinterpret_cast<const char*>(&dir[pos + 46]), name_length);
    ApplyZip64Extra(&dir[pos + 46 + name_length], extra_length, e);
    e.local_offset += shift;
    entries.push_back(std::move(e));
    pos += 46 + name_length + extra_length + comment_length;
  }
  return true;
}

}  // namespace pkunzip
