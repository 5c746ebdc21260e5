// Directory-list entries: see dir_entry.h for the layout and the encoding of
// sizes of 512 GiB or more.
#include "filesel/dir_entry.h"

#include <algorithm>
#include <limits>

namespace fvx {

namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kFieldLimit = std::int64_t{1} << 39;  // the first size held in KiB
// Negated, this is -2^39, the lowest value a signed 40-bit field holds.
constexpr std::int64_t kLargestKiB = kFieldLimit;            // 512 TiB
constexpr std::size_t kNameAt = 10;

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
  entry.SetSize(rec.size);
  entry.SetName(rec.name);
  return entry;
}

// The shift left moves bit 39 into the sign bit and the signed shift right copies it down, so the
// stored bytes 0xFFE0000000 read as -536870912.
std::int64_t DirEntry::SizeField() const {
  const std::uint64_t raw = std::uint64_t{Load32(5)} | std::uint64_t{bytes_[9]} << 32;
  // Sign-extend the 40 bits.
  return static_cast<std::int64_t>(raw << 24) >> 24;
}

std::int64_t DirEntry::Size() const {
  const std::int64_t field = SizeField();
  if (field >= 0) return field;
  return -field * kKiB;
}

void DirEntry::SetSize(std::int64_t bytes) {
  std::int64_t field = std::max<std::int64_t>(bytes, 0);
  // Subtracting one before the division rounds up without overflow, even for the largest 64-bit
  // size. 2^39 bytes give -536870912, one byte more gives -536870913. A negative size has already
  // become 0.
  if (field >= kFieldLimit) field = -std::min((field - 1) / kKiB + 1, kLargestKiB);
  // Two's complement, as the field holds it.
  const auto raw = static_cast<std::uint64_t>(field);
  Store32(5, static_cast<std::uint32_t>(raw));
  bytes_[9] = static_cast<std::uint8_t>(raw >> 32);
}

// A 12-character name has no NUL after it, so the length limit ends the scan. The view points into
// this entry and changes with it.
std::string_view DirEntry::Name() const {
  const auto* name = reinterpret_cast<const char*>(bytes_.data() + kNameAt);
  std::size_t length = 0;
  while (length < kNameMax && name[length] != '\0') ++length;
  return {name, length};
}

void DirEntry::SetName(std::string_view name) {
  if (name.size() > kNameMax) name = name.substr(0, kNameMax);
  // Clearing first leaves nothing of a longer old name, which the bytewise comparison would see.
  // `name` must not point into this entry, whose name is gone before the copy.
  std::fill(bytes_.begin() + kNameAt, bytes_.end(), std::uint8_t{0});
  std::copy(name.begin(), name.end(), bytes_.begin() + kNameAt);
}

// Put together byte by byte, because the fields at 1 and 5 are unaligned and little-endian on
// every host.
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
