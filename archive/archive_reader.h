// The one wrapper of the archive library: compressed streams and the
// archives other than ZIP, read only.
//
// Compressed files are recognised by their first bytes, never by their
// names (CompressionOf), and read as their unpacked bytes (OpenUnpacked).
// Archives (tar and its compressed forms, 7z, cpio, ISO 9660, ar) give
// their entries in archive order (ListArchive) and the data of one entry
// (OpenMember). ZIP archives are not read here: they keep their own reader
// and unzipper. Only the stream filters that run inside this process are
// enabled, never those that start an outside program.
//
// Every handle of the library lives inside this folder; what leaves it is
// ByteSources, plain records and DOS errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dos/byte_source.h"

namespace fvx::archive {

enum class Compression { kNone, kGzip, kBzip2, kXz, kLzma, kZstd, kLz4, kLzip, kCompress };

// How many first bytes CompressionOf looks at.
inline constexpr std::size_t kMagicBytes = 13;

// The compression whose stream begins with `head` (the first `count` bytes
// of a file); kNone for anything else, a short head included.
Compression CompressionOf(const std::uint8_t* head, std::size_t count);
// The compression of the host file `host_path` by its first bytes; kNone
// when it cannot be read or is not a regular file.
Compression CompressionOfFile(const std::string& host_path);
// Short upper-case name: "GZIP", "BZIP2", "XZ", "LZMA", "ZSTD", "LZ4",
// "LZIP", "Z".
const char* CompressionName(Compression compression);

// The unpacked bytes of the compressed host file; nullptr when it cannot
// be opened. Broken data ends the stream with SourceEnd::kDamaged after
// the bytes that unpacked before it.
std::unique_ptr<ByteSource> OpenUnpacked(const std::string& host_path);

enum class EntryKind { kFile, kDirectory, kLink, kOther };

struct ArchiveEntry {
  std::string path;            // as stored, "/" separated
  std::int64_t size = 0;       // of the data; 0 when the archive does not say
  std::uint32_t dos_time_date = 0;  // modification time, DOS time low, date high
  EntryKind kind = EntryKind::kOther;
};

struct ArchiveListing {
  bool is_archive = false;     // the library reads the file as an archive
  std::string method;          // the filter name ("GZIP") or else the format's ("TAR")
  std::vector<ArchiveEntry> entries;  // at most the capacity asked for
  bool more = false;           // entries beyond the capacity were there
  bool damaged = false;        // the walk stopped at broken data
};

// The entries of the archive `host_path`, at most `capacity` of them.
ArchiveListing ListArchive(const std::string& host_path, std::size_t capacity);
// The file is an archive this wrapper lists (its first header reads).
bool IsArchive(const std::string& host_path);

// The data of entry `index` (0-based, archive order) of `host_path`;
// nullptr when the archive cannot be opened or has no such entry.
std::unique_ptr<ByteSource> OpenMember(const std::string& host_path, std::size_t index);

}  // namespace fvx::archive
