// The central directory of a ZIP archive: the viewer lists from it the
// archives its walk over the local headers cannot (zip/member_table.h), and
// pkunzip learns from it exactly which members exist and what they are
// before it lets unzip extract one (the stored names byte for byte, whether
// a member is a directory or a symlink). One reader serves both, so the two
// agree on which members there are and where each begins.
//
// The end record is looked for backwards over the last 65557 bytes (its 22
// bytes and the longest comment). Where a count, size or offset there is at
// its maximum, the ZIP64 end record that its locator names holds the real
// value, and where an entry's size or offset is at its maximum, the entry's
// ZIP64 extra field does. An archive with bytes in front of it (a
// self-extractor) has every offset shifted by their length: the shift is
// the gap between where the directory is said to begin and where it ends
// against the end record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fvx::zipdir {

struct CentralEntry {
  std::string name;                  // as stored
  std::uint16_t made_by = 0;         // high byte: the host system
  std::uint16_t flags = 0;           // general purpose bits
  std::uint16_t method = 0;
  std::uint32_t date_time = 0;       // DOS time low 16 bits, DOS date high
  std::uint32_t external_attributes = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  // Where its local header begins in the file (any bytes in front of the
  // archive counted): the position the viewer names a member by.
  std::uint64_t local_offset = 0;

  bool IsEncrypted() const { return (flags & 1) != 0; }
  bool IsDirectory() const;
  bool IsSymlink() const;
  // Neither a directory nor a symlink nor any other special file.
  bool IsRegularFile() const;
};

// Fills `out` with the `count` bytes at `offset` of the archive; false when
// they cannot all be read.
using ReadBytesAt = std::function<bool(std::uint64_t offset, std::size_t count, std::uint8_t* out)>;

// The first `limit` entries of the directory of an archive of `size` bytes
// whose bytes `read` gives. False when there is no directory this reader
// understands, or it is damaged before `limit` entries were read; the
// entries read before the damage stay in `entries`, and `reason` (when
// given) says what was wrong.
bool ReadCentralDirectory(std::uint64_t size, std::size_t limit, const ReadBytesAt& read,
                          std::vector<CentralEntry>& entries, std::string* reason = nullptr);

}  // namespace fvx::zipdir
