// The central directory of a ZIP archive, for the archives the walk over
// the local headers cannot list (member_table.h).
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

#include <cstdint>
#include <string>
#include <vector>

namespace fvx {
class DosFile;
}  // namespace fvx

namespace fvx::zip {

struct CentralEntry {
  std::string name;                  // as stored
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t date_time = 0;       // DOS time low 16 bits, DOS date high
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t local_offset = 0;    // of its local header in the file, shift applied
};

// The first `limit` entries of the directory of the archive open in `file`
// (`size` bytes long); false when there is no directory this reader
// understands, or it is damaged before `limit` entries were read.
bool ReadCentralDirectory(DosFile& file, std::int64_t size, int limit,
                          std::vector<CentralEntry>& entries);

}  // namespace fvx::zip
