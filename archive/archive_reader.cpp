// The archive library behind ByteSources and listings; see
// archive_reader.h.
//
// A file is opened by this process (regular files only, without waiting
// on a FIFO) and handed to the library as a descriptor, so the library
// never opens a path by itself. Reading a listing or a member walks the
// archive from its start each time: compressed archives cannot be entered
// in the middle, and the walk stops at the capacity.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "archive/archive_reader.h"
#include "dos/dos_errors.h"

namespace fvx::archive {

namespace {

constexpr std::size_t kBlock = 128 * 1024;

enum class Purpose { kUnpack, kList };

// One open archive: the library's handle over a descriptor of ours.
class Reader {
 public:
  Reader(const std::string& host_path, Purpose purpose) {
    fd_ = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    a_ = archive_read_new();
    if (a_ == nullptr) return;
    // The filters that work inside this process; never those that run a
    // program (lrzip, lzop, grzip) or decode text (uu).
    archive_read_support_filter_gzip(a_);
    archive_read_support_filter_bzip2(a_);
    archive_read_support_filter_compress(a_);
    archive_read_support_filter_lzma(a_);
    archive_read_support_filter_xz(a_);
    archive_read_support_filter_lzip(a_);
    archive_read_support_filter_lz4(a_);
    archive_read_support_filter_zstd(a_);
    if (purpose == Purpose::kUnpack) {
      archive_read_support_format_raw(a_);
    } else {
      archive_read_support_format_tar(a_);
      archive_read_support_format_gnutar(a_);
      archive_read_support_format_cpio(a_);
      archive_read_support_format_7zip(a_);
      archive_read_support_format_iso9660(a_);
      archive_read_support_format_ar(a_);
    }
    opened_ = archive_read_open_fd(a_, fd_, kBlock) == ARCHIVE_OK;
  }
  ~Reader() {
    if (a_ != nullptr) archive_read_free(a_);
    if (fd_ >= 0) close(fd_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool Opened() const { return opened_; }
  ::archive* Handle() const { return a_; }

  // The next entry, or nullptr at the end or at broken data (Broken()).
  ::archive_entry* Next() {
    ::archive_entry* entry = nullptr;
    const int result = archive_read_next_header(a_, &entry);
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN) return entry;
    broken_ = result != ARCHIVE_EOF;
    return nullptr;
  }
  bool Broken() const { return broken_; }

 private:
  int fd_ = -1;
  ::archive* a_ = nullptr;
  bool opened_ = false;
  bool broken_ = false;
};

// Reads the data of the entry the reader stands on, block by block as the
// library unpacks it, so the bytes before broken data all come out (a
// buffered read of the library drops the bytes of a read that meets the
// damage). A gap between blocks (a sparse member) reads as zeros.
class DataSource final : public ByteSource {
 public:
  explicit DataSource(std::unique_ptr<Reader> reader) : reader_(std::move(reader)) {}

  SourceRead Read(std::uint8_t* buffer, std::size_t room) override {
    if (zeros_ == 0 && left_ == 0) {
      if (ended_) return {.end = SourceEnd::kEnd};
      const void* block = nullptr;
      std::size_t size = 0;
      la_int64_t offset = 0;
      const int result = archive_read_data_block(reader_->Handle(), &block, &size, &offset);
      if (result == ARCHIVE_EOF) {
        // The end's offset is the member's size: a hole may end it.
        ended_ = true;
        if (offset <= position_) return {.end = SourceEnd::kEnd};
        zeros_ = offset - position_;
        position_ = offset;
      } else if (result < ARCHIVE_WARN) {
        const int error = archive_errno(reader_->Handle());
        if (error == EIO) {
          return {.end = SourceEnd::kReadError,
                  .error = DosErrorFromErrno(error, DosOperation::kRead)};
        }
        return {.end = SourceEnd::kDamaged};
      } else {
        zeros_ = offset > position_ ? offset - position_ : 0;
        next_ = static_cast<const std::uint8_t*>(block);
        left_ = size;
        position_ = std::max<la_int64_t>(offset, position_) + static_cast<la_int64_t>(size);
      }
    }
    std::size_t got = 0;
    if (zeros_ > 0) {
      got = static_cast<std::size_t>(std::min<la_int64_t>(zeros_, static_cast<la_int64_t>(room)));
      std::memset(buffer, 0, got);
      zeros_ -= static_cast<la_int64_t>(got);
    } else {
      got = std::min(left_, room);
      std::memcpy(buffer, next_, got);
      next_ += got;
      left_ -= got;
    }
    return {.got = got};
  }

 private:
  std::unique_ptr<Reader> reader_;
  const std::uint8_t* next_ = nullptr;  // the rest of the library's last block
  std::size_t left_ = 0;
  la_int64_t zeros_ = 0;     // a gap before that rest
  la_int64_t position_ = 0;  // the member's offset after the last block
  bool ended_ = false;
};

// A host time as the DOS date (high half) and time (low half), local time,
// clamped to what DOS can hold.
std::uint32_t DosTimeDate(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return (1U << 5 | 1U) << 16;
  int year = local.tm_year + 1900;
  if (year < 1980) return (1U << 5 | 1U) << 16;  // 1980-01-01 00:00
  if (year > 2107) return 0xFF9FBF7DU;           // 2107-12-31 23:59:58
  const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 |
                                               local.tm_mday);
  const auto time = static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 |
                                               local.tm_sec / 2);
  return date << 16 | time;
}

EntryKind KindOf(::archive_entry* entry) {
  if (archive_entry_hardlink(entry) != nullptr) return EntryKind::kLink;
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return EntryKind::kFile;
    case AE_IFDIR: return EntryKind::kDirectory;
    case AE_IFLNK: return EntryKind::kLink;
    default: return EntryKind::kOther;
  }
}

std::string MethodName(::archive* a) {
  if (archive_filter_count(a) > 1) {
    switch (archive_filter_code(a, 0)) {
      case ARCHIVE_FILTER_GZIP: return "GZIP";
      case ARCHIVE_FILTER_BZIP2: return "BZIP2";
      case ARCHIVE_FILTER_COMPRESS: return "Z";
      case ARCHIVE_FILTER_LZMA: return "LZMA";
      case ARCHIVE_FILTER_XZ: return "XZ";
      case ARCHIVE_FILTER_LZIP: return "LZIP";
      case ARCHIVE_FILTER_LZ4: return "LZ4";
      case ARCHIVE_FILTER_ZSTD: return "ZSTD";
      default: break;
    }
  }
  switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_TAR: return "TAR";
    case ARCHIVE_FORMAT_CPIO: return "CPIO";
    case ARCHIVE_FORMAT_7ZIP: return "7Z";
    case ARCHIVE_FORMAT_ISO9660: return "ISO";
    case ARCHIVE_FORMAT_AR: return "AR";
    default: return "??";
  }
}

}  // namespace

std::unique_ptr<ByteSource> OpenUnpacked(const std::string& host_path) {
  auto reader = std::make_unique<Reader>(host_path, Purpose::kUnpack);
  if (!reader->Opened() || reader->Next() == nullptr) return nullptr;
  return std::make_unique<DataSource>(std::move(reader));
}

ArchiveListing ListArchive(const std::string& host_path, std::size_t capacity) {
  ArchiveListing listing;
  Reader reader(host_path, Purpose::kList);
  if (!reader.Opened()) return listing;
  while (::archive_entry* entry = reader.Next()) {
    if (!listing.is_archive) {
      listing.is_archive = true;
      listing.method = MethodName(reader.Handle());
    }
    if (listing.entries.size() == capacity) {
      listing.more = true;
      break;
    }
    const char* path = archive_entry_pathname(entry);
    listing.entries.push_back(ArchiveEntry{
        .path = path != nullptr ? path : "",
        .size = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : 0,
        .dos_time_date = DosTimeDate(archive_entry_mtime(entry)),
        .kind = KindOf(entry),
    });
  }
  listing.damaged = reader.Broken();
  return listing;
}

bool IsArchive(const std::string& host_path) {
  Reader reader(host_path, Purpose::kList);
  return reader.Opened() && reader.Next() != nullptr;
}

std::unique_ptr<ByteSource> OpenMember(const std::string& host_path, std::size_t index) {
  auto reader = std::make_unique<Reader>(host_path, Purpose::kList);
  if (!reader->Opened()) return nullptr;
  for (std::size_t k = 0;; ++k) {
    if (reader->Next() == nullptr) return nullptr;
    if (k == index) break;
  }
  return std::make_unique<DataSource>(std::move(reader));
}

}  // namespace fvx::archive
