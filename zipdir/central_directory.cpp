// Reading the central directory; see central_directory.h.
//
// Every number is little-endian. The directory is read entry by entry
// (the 46 fixed bytes, then the name and the extra field), so a directory
// of any size costs no more memory than the entries asked for.
#include "zipdir/central_directory.h"

#include <algorithm>

namespace fvx::zipdir {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kEntrySize = 46;
constexpr std::uint64_t kLongestTail = kEndSize + 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

constexpr int kHostUnix = 3;
constexpr int kHostMacOsX = 19;
constexpr std::uint32_t kModeTypeMask = 0170000;
constexpr std::uint32_t kModeRegular = 0100000;
constexpr std::uint32_t kModeDirectory = 0040000;
constexpr std::uint32_t kModeSymlink = 0120000;
constexpr std::uint32_t kDosDirectoryBit = 0x10;

// The bytes are put together by shifts, so the result depends neither on the host's byte order nor
// on the alignment of p. The caller makes sure that two bytes can be read there.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}
std::uint64_t U64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

// The buffer is resized to count even when the read fails, so its contents mean something only
// after true. Callers test the result first and rely on || to skip the signature check otherwise.
bool ReadAt(const ReadBytesAt& read, std::uint64_t offset, std::size_t count,
            std::vector<std::uint8_t>& out) {
  out.resize(count);
  return read(offset, count, out.data());
}

bool Fail(std::string* reason, const char* text) {
  if (reason != nullptr) *reason = text;
  return false;
}

// The Unix mode in the external attributes, for archives made on a Unix.
std::uint32_t UnixMode(const CentralEntry& e) {
  const int host = e.made_by >> 8;
  // 0 stands for "no Unix mode known"; the type tests below then fall back on the name and the DOS
  // attribute bit.
  if (host != kHostUnix && host != kHostMacOsX) return 0;
  return e.external_attributes >> 16;
}

// The values the fixed fields hold at their maximum come from the ZIP64
// extra field, in this order: uncompressed size, compressed size, offset.
void ApplyZip64Extra(const std::uint8_t* extra, std::size_t length, CentralEntry& e) {
  for (std::size_t pos = 0; pos + 4 <= length;) {
    const std::uint16_t id = U16(extra + pos);
    const std::size_t size = U16(extra + pos + 2);
    // A block that claims more bytes than the extra field has left ends the search, and the fixed
    // values stay as they are.
    if (pos + 4 + size > length) return;
    if (id == kZip64ExtraId) {
      const std::uint8_t* field = extra + pos + 4;
      std::size_t left = size;
      for (std::uint64_t* value : {&e.uncompressed_size, &e.compressed_size, &e.local_offset}) {
        // A value below the maximum has no slot in the block, so field moves on only for those
        // that do. If only local_offset is 0xFFFFFFFF, the first 8 bytes of the block are the
        // offset.
        if (*value != 0xFFFFFFFF) continue;
        if (left < 8) return;
        *value = U64(field);
        field += 8;
        left -= 8;
      }
      return;
    }
    pos += 4 + size;
  }
}

}  // namespace

bool CentralEntry::IsDirectory() const {
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return true;
  if ((UnixMode(*this) & kModeTypeMask) == kModeDirectory) return true;
  // The DOS bit decides only when there is no Unix mode: an entry whose mode says regular file
  // stays a file even with the bit set.
  return (external_attributes & kDosDirectoryBit) != 0 && UnixMode(*this) == 0;
}

bool CentralEntry::IsSymlink() const { return (UnixMode(*this) & kModeTypeMask) == kModeSymlink; }

bool CentralEntry::IsRegularFile() const {
  if (IsDirectory()) return false;
  const std::uint32_t type = UnixMode(*this) & kModeTypeMask;
  // Type 0 counts as regular, since entries from other hosts carry no mode.
  return type == 0 || type == kModeRegular;
}

bool ReadCentralDirectory(std::uint64_t size, std::size_t limit, const ReadBytesAt& read,
                          std::vector<CentralEntry>& entries, std::string* reason) {
  entries.clear();
  // This also keeps the start of the backward search below from wrapping under zero.
  if (size < kEndSize) return Fail(reason, "not a ZIP archive");
  const std::uint64_t tail_size = std::min(size, kLongestTail);
  const std::uint64_t tail_start = size - tail_size;
  std::vector<std::uint8_t> tail;
  if (!ReadAt(read, tail_start, static_cast<std::size_t>(tail_size), tail)) {
    return Fail(reason, "cannot read the archive");
  }
  std::size_t end = tail.size();
  // The search starts at the last place where a whole end record fits: with a tail of 100 bytes
  // the first i is 78. A signature counts only if the comment length after it stays within the
  // tail, which passes over chance matches whose comment would run past the end.
  for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
    if (U32(&tail[i]) == kEndSignature && i + kEndSize + U16(&tail[i + 20]) <= tail.size()) {
      end = i;
      break;
    }
  }
  if (end == tail.size()) return Fail(reason, "not a ZIP archive (no end of central directory)");
  const std::uint64_t end_offset = tail_start + end;
  std::uint64_t count = U16(&tail[end + 10]);
  std::uint64_t dir_size = U32(&tail[end + 12]);
  std::uint64_t dir_offset = U32(&tail[end + 16]);
  std::uint64_t dir_end = end_offset;
  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
    std::vector<std::uint8_t> locator, record;
    if (end_offset < kLocatorSize || !ReadAt(read, end_offset - kLocatorSize, kLocatorSize, locator) ||
        U32(locator.data()) != kZip64LocatorSignature) {
      return Fail(reason, "ZIP64 archive without its locator");
    }
    // The locator names the record's offset, which a prefix shifts like
    // every other; the record then lies just before the locator.
    std::uint64_t record_offset = U64(&locator[8]);
    if (!ReadAt(read, record_offset, kZip64EndSize, record) || U32(record.data()) != kZip64EndSignature) {
      // This may wrap for a small end_offset, but the size test that follows comes before any read
      // with it.
      record_offset = end_offset - kLocatorSize - kZip64EndSize;
      if (end_offset < kLocatorSize + kZip64EndSize ||
          !ReadAt(read, record_offset, kZip64EndSize, record) || U32(record.data()) != kZip64EndSignature) {
        return Fail(reason, "ZIP64 end record missing");
      }
    }
    count = U64(&record[32]);
    dir_size = U64(&record[40]);
    dir_offset = U64(&record[48]);
    // With ZIP64 the directory ends at this record, not at the older end record, and the shift
    // below is measured from here.
    dir_end = record_offset;
  }
  // The first test must come first, as it keeps the subtraction in the second from wrapping; the
  // second keeps the shift from going below zero.
  if (dir_size > dir_end || dir_end - dir_size < dir_offset) {
    return Fail(reason, "central directory out of range");
  }
  // A directory of 1000 bytes said to begin at 5000 but ending at 6200 really begins at 5200, so
  // the shift is 200.
  const std::uint64_t shift = dir_end - dir_size - dir_offset;

  std::uint64_t pos = dir_offset + shift;
  std::vector<std::uint8_t> fixed, rest;
  // The stated count only bounds the loop and reserves no memory. Reaching the limit is a success,
  // and a count of 0 gives true with no entries.
  for (std::uint64_t n = 0; n < count && entries.size() < limit; ++n) {
    if (pos + kEntrySize > dir_end || !ReadAt(read, pos, kEntrySize, fixed) ||
        U32(fixed.data()) != kCentralSignature) {
      return Fail(reason, "central directory damaged");
    }
    const std::size_t name_length = U16(&fixed[28]);
    const std::size_t extra_length = U16(&fixed[30]);
    const std::size_t comment_length = U16(&fixed[32]);
    const std::uint64_t next = pos + kEntrySize + name_length + extra_length + comment_length;
    // The comment is not read, but its length counts in next, so it too must end within the
    // directory.
    if (next > dir_end || !ReadAt(read, pos + kEntrySize, name_length + extra_length, rest)) {
      return Fail(reason, "central directory damaged");
    }
    CentralEntry e;
    e.made_by = U16(&fixed[4]);
    e.flags = U16(&fixed[8]);
    e.method = U16(&fixed[10]);
    e.date_time = U32(&fixed[12]);
    e.compressed_size = U32(&fixed[20]);
    e.uncompressed_size = U32(&fixed[24]);
    e.external_attributes = U32(&fixed[38]);
    e.local_offset = U32(&fixed[42]);
    e.name.assign(reinterpret_cast<const char*>(rest.data()), name_length);
    ApplyZip64Extra(rest.data() + name_length, extra_length, e);
    // The shift is added only after the ZIP64 step, which recognises a deferred offset by its
    // exact value 0xFFFFFFFF.
    e.local_offset += shift;
    entries.push_back(std::move(e));
    pos = next;
  }
  return true;
}

}  // namespace fvx::zipdir
