// The 8.3 view of one directory, held compactly.
//
// A directory of 100,000 names would cost two strings an entry as a table
// of NameEntry (64 bytes before the first name byte). Here every host name
// is one record in a single arena of bytes (its readdir type, its length
// in two bytes, the name and a closing NUL, so it can be handed to a system call as it
// is), the entries are 32-bit offsets of their records in byte order of the
// host names, and an 8.3 name is held only for an entry that needs an
// alias: every other entry's 8.3 name is its host name upper-cased, worked
// out again when asked for. The names given are those of BuildNameTable,
// which is built on this table (see dos_names.h for the rules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_names.h"

namespace fvx::dosnames {

class ShortNameTable {
 public:
  // The longest 8.3 name, "STEMSTEM.EXT".
  static constexpr std::size_t kDosMax = 12;

  // Room for names of `bytes` bytes in all, `names` of them, so that
  // adding them never copies what was added before (a copy would leave the
  // old block resident beside the new one).
  void Reserve(std::size_t names, std::size_t bytes);
  // Adds a host name (not "." or "..", no NUL, under 64 KiB) with its
  // readdir type; any order, repeats allowed. Only before Finish.
  void Add(std::string_view host, unsigned char type = 0);
  // Orders the names, drops repeats and gives each its 8.3 name.
  void Finish(NameTableWork* work = nullptr);

  // Entries by position: in byte order of the host names.
  std::size_t Size() const { return records_.size(); }
  std::string_view Host(std::size_t i) const { return NameAt(records_[i]); }
  // The host name, NUL-terminated.
  const char* HostText(std::size_t i) const { return bytes_.data() + records_[i] + 3; }
  unsigned char Type(std::size_t i) const { return static_cast<unsigned char>(bytes_[records_[i]]); }
  // Whether the 8.3 name is an alias rather than the host name upper-cased.
  bool HasAlias(std::size_t i) const { return !aliases_at_.empty() && aliases_at_[i] != kNoAlias; }
  // The 8.3 name, written to `out`; its length.
  std::size_t DosInto(std::size_t i, char (&out)[kDosMax]) const;
  std::string Dos(std::size_t i) const {
    char out[kDosMax];
    return {out, DosInto(i, out)};
  }
  // The 8.3 name equals `upper` (an upper-case name).
  bool DosEquals(std::size_t i, std::string_view upper) const;

 private:
  static constexpr std::uint32_t kNoAlias = UINT32_MAX;
  std::string_view NameAt(std::uint32_t record) const {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + record;
    return {bytes_.data() + record + 3, static_cast<std::size_t>(at[1] | at[2] << 8)};
  }
  void SetAlias(std::size_t i, std::string_view alias);

  std::string bytes_;                   // the records: type, length (2 bytes), name, NUL
  std::vector<std::uint32_t> records_;  // offsets in bytes_, by position
  // By position: kNoAlias, or the alias's offset in aliases_ << 4 | its
  // length. Empty when no entry has an alias.
  std::vector<std::uint32_t> aliases_at_;
  std::string aliases_;
};

}  // namespace fvx::dosnames
