// One entry of a directory list: the 22-byte tail of the DOS directory-search
// record, as the list stores it in its memory block.
//
//   offset 0   attribute (0xF0 marks a drive entry)
//   offset 1   packed time (low 16 bits) and date (high 16 bits), little-endian
//   offset 5   size, signed 32 bits, little-endian
//   offset 9   name: length byte, then up to 12 characters
//
// The record is kept as bytes rather than as a struct of fields so that the
// table in the block is exactly the records side by side, moved and swapped
// whole by the sort, with no padding between them.
//
// Sizes of 2 GiB or more do not fit the signed field. They are stored as
// the negated number of KiB (rounded up), a value no real size takes, so a
// listing still shows and sorts them by their size; above 2 TiB the field
// holds 2 TiB.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos.h"

namespace fvx {

class DirEntry {
 public:
  static constexpr std::uint8_t kDriveAttr = 0xF0;
  static constexpr std::size_t kNameMax = 12;
  static constexpr std::size_t kBytes = 22;

  DirEntry() = default;  // all zero
  // A drive entry for `letter`: attribute 0xF0, no date, size 0.
  static DirEntry Drive(char letter);
  // The ".." that the list adds itself: a directory without a date.
  static DirEntry Parent();
  // The tail of a search match, its name as found.
  static DirEntry FromSearch(const SearchRec& rec);

  std::uint8_t Attr() const { return bytes_[0]; }
  void SetAttr(std::uint8_t attr) { bytes_[0] = attr; }
  std::uint32_t TimeDate() const { return Load32(1); }
  void SetTimeDate(std::uint32_t time_date) { Store32(1, time_date); }
  std::uint16_t PackedTime() const { return static_cast<std::uint16_t>(TimeDate() & 0xFFFF); }
  std::uint16_t PackedDate() const { return static_cast<std::uint16_t>(TimeDate() >> 16); }
  // The size field as stored.
  std::int32_t SizeField() const { return static_cast<std::int32_t>(Load32(5)); }
  // The size in bytes (to the KiB from 2 GiB on).
  std::int64_t Size() const;
  void SetSize(std::int64_t bytes);
  std::string_view Name() const {
    return {reinterpret_cast<const char*>(bytes_.data() + 10), bytes_[9]};
  }
  // Cut to 12 characters.
  void SetName(std::string_view name);

  bool IsDrive() const { return Attr() == kDriveAttr; }
  // Directory bit set: directories, ".." and (0xF0 has the bit) drive entries.
  bool HasDirectoryBit() const { return (Attr() & dosattr::kDirectory) != 0; }
  bool IsFile() const { return !HasDirectoryBit(); }

  friend bool operator==(const DirEntry&, const DirEntry&) = default;

 private:
  std::uint32_t Load32(std::size_t at) const;
  void Store32(std::size_t at, std::uint32_t value);

  std::array<std::uint8_t, kBytes> bytes_{};
};
static_assert(sizeof(DirEntry) == DirEntry::kBytes, "entries lie side by side in the block");

}  // namespace fvx
