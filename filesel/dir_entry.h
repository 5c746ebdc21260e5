// One entry of a directory list: the 22-byte tail of the DOS directory-search
// record, as the list stores it in its memory block.
//
//   offset 0   attribute (0xF0 marks a drive entry)
//   offset 1   packed time (low 16 bits) and date (high 16 bits), little-endian
//   offset 5   size, signed 40 bits: the low 32 bits little-endian at 5,
//              the high 8 bits at 9 (where DOS kept the name's length)
//   offset 10  name: up to 12 characters, padded with NULs (8.3 names
//              hold no NUL, so the first one ends the name)
//
// The record is kept as bytes rather than as a struct of fields so that the
// table in the block is exactly the records side by side, moved and swapped
// whole by the sort, with no padding between them.
//
// Sizes of 512 GiB (2^39 bytes) or more do not fit the signed field. They
// are stored as the negated number of KiB (rounded up), a value no real size
// takes, so a listing still shows and sorts them by their size; above
// 512 TiB the field holds 512 TiB.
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
  // The size field as stored, sign-extended.
  std::int64_t SizeField() const;
  // The size in bytes (to the KiB from 512 GiB on).
  std::int64_t Size() const;
  void SetSize(std::int64_t bytes);
  std::string_view Name() const;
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
