// The walk over the local headers; see member_table.h.
//
// Every number is little-endian. The end of the walk is decided before a
// record is counted, so a member whose header, name or data runs past the
// end of the file never shows with garbled fields: the count stays at the
// members before it.
#include "zip/member_table.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "dos/dos.h"
#include "zipdir/central_directory.h"

namespace fvx::zip {

namespace {

constexpr std::uint32_t kHeaderSize = 30;
constexpr std::uint16_t kSignatureLow = 0x4B50;   // "PK"
constexpr std::uint16_t kSignatureHigh = 0x0403;  // a local file header
constexpr std::uint16_t kSizesAfterData = 0x0008;  // flag bit 3
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

std::uint16_t Word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t DoubleWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(Word(p)) | (static_cast<std::uint32_t>(Word(p + 2)) << 16);
}

}  // namespace

void ZipMemberRecord::SetName(const std::string& text) {
  const std::size_t length = std::min(text.size(), kRecordNameMax);
  std::copy_n(text.begin(), length, name);
  name_length = static_cast<std::uint8_t>(length);
}

std::string RecordName(const std::string& stored) {
  const std::size_t slash = stored.rfind('/');
  if (slash == std::string::npos || slash == 0) return stored.substr(0, kRecordNameMax);
  return stored.substr(slash + 1, kRecordNameMax);
}

MemberTable::~MemberTable() {
  if (records_ != nullptr) {
    std::destroy_n(records_, kMemberCapacity);
    FreeAndClear(records_, sizeof(ZipMemberRecord) * kMemberCapacity);
  }
}

bool MemberTable::Allocate() {
  if (records_ != nullptr) return true;
  void* block = AllocChecked(sizeof(ZipMemberRecord) * kMemberCapacity);
  if (block == nullptr) return false;
  records_ = static_cast<ZipMemberRecord*>(block);
  std::uninitialized_default_construct_n(records_, kMemberCapacity);
  return true;
}

void MemberTable::SetFilled(int count, const std::string& method) {
  count_ = records_ == nullptr ? 0 : std::clamp(count, 0, kMemberCapacity);
  method_ = method;
}

int MemberTable::ReadMembers(const std::string& path) {
  count_ = 0;
  unreadable_ = true;
  method_.clear();
  if (records_ == nullptr) return 0;
  DosFile file;
  if (file.OpenRead(path) != doserr::kOk) return 0;
  std::int64_t size = 0;
  if (file.Size(size) != doserr::kOk) return 0;

  std::int64_t position = 0;
  int k = 0;
  std::uint8_t header[kHeaderSize];
  char name[kStoredNameMax];
  for (;;) {
    std::uint32_t got = 0;
    if (file.Seek(position) != doserr::kOk ||
        file.Read(header, kHeaderSize, got) != doserr::kOk) {
      break;
    }
    // A signature cut short is no header; a header cut short after its
    // signature ends the walk the same way.
    if (got < 4 || Word(header) != kSignatureLow || Word(header + 2) != kSignatureHigh) {
      // Bytes in front of the first header: a self-extractor, say.
      if (k == 0) return ListFromCentralDirectory(file, size);
      break;
    }
    if (got < kHeaderSize) break;
    // Sizes that come after the data, or in a ZIP64 field: the next header
    // cannot be found from here.
    const std::uint16_t flags = Word(header + 6);
    if ((flags & kSizesAfterData) != 0 || DoubleWord(header + 18) == kZip64Marker ||
        DoubleWord(header + 22) == kZip64Marker) {
      if (const int listed = ListFromCentralDirectory(file, size); listed > 0) return listed;
      unreadable_ = k == 0;
      count_ = k;
      return count_;
    }
    if (position > std::numeric_limits<FilePos>::max()) break;

    ZipMemberRecord& record = records_[k];
    ++k;
    record.position = static_cast<FilePos>(position);
    record.method = Word(header + 8);
    record.date_time = DoubleWord(header + 10);
    record.compressed_size = static_cast<std::int32_t>(DoubleWord(header + 18));
    record.uncompressed_size = static_cast<std::int32_t>(DoubleWord(header + 22));
    const std::uint16_t name_length = Word(header + 26);
    const std::uint16_t extra_length = Word(header + 28);

    // A name longer than the buffer, or cut short, is not listed.
    if (name_length > kStoredNameMax) {
      --k;
      break;
    }
    if (file.Read(name, name_length, got) != doserr::kOk || got < name_length) {
      --k;
      break;
    }
    record.SetName(RecordName(std::string(name, name_length)));

    if (record.compressed_size < 0) {
      --k;
      break;
    }
    const std::int64_t name_end = position + kHeaderSize + name_length;
    position = name_end + record.compressed_size + extra_length;
    if (name_end == size || position >= size) {
      --k;
      break;
    }
    if (k == kMemberCapacity) break;
  }
  file.Close();
  count_ = k;
  unreadable_ = k == 0;
  return count_;
}

// Each entry of the directory is listed when a local header begins where
// it says; one that does not ends the list there, as the walk would.
int MemberTable::ListFromCentralDirectory(DosFile& file, std::int64_t size) {
  const zipdir::ReadBytesAt read_at = [&file](std::uint64_t offset, std::size_t count,
                                              std::uint8_t* out) {
    std::uint32_t got = 0;
    return file.Seek(static_cast<std::int64_t>(offset)) == doserr::kOk &&
           file.Read(out, static_cast<std::uint32_t>(count), got) == doserr::kOk && got == count;
  };
  std::vector<zipdir::CentralEntry> entries;
  const bool read = zipdir::ReadCentralDirectory(static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0)),
                                                 kMemberCapacity, read_at, entries);
  int k = 0;
  for (const zipdir::CentralEntry& e : entries) {
    std::uint8_t signature[4];
    std::uint32_t got = 0;
    if (e.local_offset > static_cast<std::uint64_t>(std::numeric_limits<FilePos>::max()) ||
        file.Seek(static_cast<std::int64_t>(e.local_offset)) != doserr::kOk ||
        file.Read(signature, sizeof signature, got) != doserr::kOk || got != sizeof signature ||
        Word(signature) != kSignatureLow || Word(signature + 2) != kSignatureHigh) {
      break;
    }
    ZipMemberRecord& record = records_[k++];
    record.position = static_cast<FilePos>(e.local_offset);
    record.method = e.method;
    record.date_time = e.date_time;
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    record.compressed_size = static_cast<std::int64_t>(std::min(e.compressed_size, kLargest));
    record.uncompressed_size = static_cast<std::int64_t>(std::min(e.uncompressed_size, kLargest));
    record.SetName(RecordName(e.name));
  }
  file.Close();
  count_ = k;
  // A directory of no entries is an empty archive, not an unreadable one.
  unreadable_ = k == 0 && (!read || !entries.empty());
  return count_;
}

bool IsZipName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('\\', dot) != std::string::npos) return false;
  return path.substr(dot + 1, 3) == "ZIP";
}

}  // namespace fvx::zip
