// The members of a ZIP archive as its local file headers give them.
//
// The table is read by walking the local headers from the start of the
// archive, one seek and two reads per member (the 30-byte header, then the
// name), skipping each member's data by the compressed size the header
// states: the walk costs the same whatever the size of the members.
//
// Some archives cannot be walked so: a streaming writer (flag bit 3) puts
// the sizes after the data, a ZIP64 header holds 0xFFFFFFFF in their
// place, and a self-extractor or any other archive with bytes in front of
// it does not begin with a local header. Those are listed from the central
// directory instead (zipdir/central_directory.h), each entry's local header
// checked at the offset the directory gives.
//
// The 300 records are allocated once from the heap budget and reused for
// every archive; records beyond the count are stale.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/types.h"

namespace fvx {
class DosFile;
}  // namespace fvx

namespace fvx::zip {

inline constexpr int kMemberCapacity = 300;
inline constexpr std::size_t kRecordNameMax = 12;
// The longest stored name the walk reads (the name buffer of 255).
inline constexpr std::size_t kStoredNameMax = 255;

// One member, fields as the local header stores them (or the central
// directory, for an archive listed from it). Sizes are 64-bit: a ZIP64
// member may be larger than 4 GiB.
struct ZipMemberRecord {
  std::uint8_t name_length = 0;           // a length-prefixed string of up to 12
  char name[kRecordNameMax] = {};
  std::int64_t compressed_size = 0;
  std::int64_t uncompressed_size = 0;
  std::uint32_t date_time = 0;            // DOS time low 16 bits, DOS date high
  std::uint16_t method = 0;
  // Where the member's local header begins in the archive: what tells the
  // unzipper which member is meant, whatever names the others share.
  FilePos position = 0;

  std::string Name() const { return std::string(name, name_length); }
  void SetName(const std::string& text);  // cut to 12
};

// The name a member is listed under: the stored name after its last "/",
// or the whole name when there is no "/" or the only one is its first
// character; cut to its first 12 characters. "SUB/" gives "".
std::string RecordName(const std::string& stored);

class MemberTable {
 public:
  MemberTable() = default;
  ~MemberTable();
  MemberTable(const MemberTable&) = delete;
  MemberTable& operator=(const MemberTable&) = delete;

  // Takes the 300 records from the heap budget; false when it cannot.
  bool Allocate();
  bool Allocated() const { return records_ != nullptr; }

  // Record k, 1 <= k <= 300.
  ZipMemberRecord& operator[](int k) { return records_[k - 1]; }
  const ZipMemberRecord& operator[](int k) const { return records_[k - 1]; }
  int Count() const { return count_; }
  // The last read found nothing it could list: not an archive, a damaged
  // one, or one that cannot be opened.
  bool Unreadable() const { return unreadable_; }

  // Walk the local headers of the archive at `path` (a DOS path) and fill
  // the records; gives the member count, 0 when the file cannot be opened
  // and has no central directory to list from either. The walk stops at the
  // first block that is not a local header, at a negative compressed size,
  // at a header or name cut short by the end of the file, at a stored name
  // longer than 255 bytes, when the next header would lie at or past the
  // end of the file, and after 300 members. The member the walk stops on is
  // not counted, except at the 300th and at a block that is not a header.
  // An archive that does not begin with a local header, or whose walk meets
  // a header that defers its sizes, is listed from its central directory.
  int ReadMembers(const std::string& path);

  // For archives read by another reader: the records 1..count have been
  // filled, and every member shows `method` (the archive's format or
  // filter name) in place of a ZIP method label. ReadMembers sets it "".
  void SetFilled(int count, const std::string& method);
  const std::string& Method() const { return method_; }

 private:
  int ListFromCentralDirectory(DosFile& file, std::int64_t size);

  ZipMemberRecord* records_ = nullptr;
  int count_ = 0;
  bool unreadable_ = false;
  std::string method_;
};

// True when the path's extension is exactly "ZIP": the text after the last
// "." (at most three characters), provided no "\" follows that dot. Case
// is not folded.
bool IsZipName(const std::string& path);

}  // namespace fvx::zip
