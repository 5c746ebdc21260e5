// The walk over the local headers; see member_table.h.
//
// Every number is little-endian. The end of the walk is decided before a
// record is counted, so a member whose header, name or data runs past the
// end of the file never shows with garbled fields: the count stays at the
// members before it.
#include "zip/member_table.h"

#include <algorithm>
#include <memory>

#include "dos/dos.h"

namespace fvx::zip {

namespace {

constexpr std::uint32_t kHeaderSize = 30;
constexpr std::uint16_t kSignatureLow = 0x4B50;   // "PK"
constexpr std::uint16_t kSignatureHigh = 0x0403;  // a local file header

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
    if (got < 4 || Word(header) != kSignatureLow || Word(header + 2) != kSignatureHigh) break;
    if (got < kHeaderSize) break;

    ZipMemberRecord& record = records_[k];
    ++k;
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
  return count_;
}

bool IsZipName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('\\', dot) != std::string::npos) return false;
  return path.substr(dot + 1, 3) == "ZIP";
}

}  // namespace fvx::zip
