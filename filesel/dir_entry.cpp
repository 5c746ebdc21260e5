// Directory-list entries: see dir_entry.h for the layout and the encoding of
// sizes of 2 GiB or more.
#include "filesel/dir_entry.h"

#include <algorithm>
#include <limits>

namespace fvx {

namespace {

// Packs drives, parent links and search matches into the 22-byte record and reads the size back
// out. The factories start from a zeroed entry and go through the setters, so a field they skip
// stays zero. SetSize and Size are the two halves of one size encoding and must change together.
constexpr std::int64_t kKiB = 1024;
// As a negated count this is -2147483648, the lowest value a signed 32-bit field holds.
constexpr std::int64_t kLargestKiB = std::int64_t{1} << 31;  // 2 TiB

}  // namespace

DirEntry DirEntry::Drive(char letter) {
  DirEntry entry;
  entry.SetAttr(kDriveAttr);
  entry.SetName(std::string_view(&letter, 1));
  return entry;
}

DirEntry DirEntry::Parent() {
  DirEntry entry;
  entry.SetAttr(dosattr::kDirectory);
  entry.SetName("..");
  return entry;
}

DirEntry DirEntry::FromSearch(const SearchRec& rec) {
  DirEntry entry;
  entry.SetAttr(rec.attr);
  entry.SetTimeDate(rec.time_date);
  entry.SetSize(std::max<std::int64_t>(rec.full_size, rec.size));
  entry.SetName(rec.name);
  return entry;
}

std::int64_t DirEntry::Size() const {
  const std::int32_t field = SizeField();
  if (field >= 0) return field;
  // Widening comes before the negation, since the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  return -std::int64_t{field} * kKiB;
}

void DirEntry::SetSize(std::int64_t bytes) {
  std::int64_t field = std::max<std::int64_t>(bytes, 0);
  if (field > std::numeric_limits<std::int32_t>::max()) {
    // 2147483648 bytes become 2097152 KiB, stored as -2097152; one byte more rounds up to 2097153
    // KiB.
    field = -std::min((field + kKiB - 1) / kKiB, kLargestKiB);
  }
  Store32(5, static_cast<std::uint32_t>(field));  // two's complement, as the field holds it
}

void DirEntry::SetName(std::string_view name) {
  if (name.size() > kNameMax) name = name.substr(0, kNameMax);
  bytes_[9] = static_cast<std::uint8_t>(name.size());
  // operator== compares all 22 bytes, so remains of a longer earlier name would make equal entries
  // differ.
  std::fill(bytes_.begin() + 10, bytes_.end(), std::uint8_t{0});
  std::copy(name.begin(), name.end(), bytes_.begin() + 10);
}

// Assembling the value byte by byte keeps the record little-endian on any host and needs no
// alignment, as the fields start at odd offsets.
std::uint32_t DirEntry::Load32(std::size_t at) const {
  return static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

void DirEntry::Store32(std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace fvx
