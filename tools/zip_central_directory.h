// The central directory of a ZIP archive, read for pkunzip.
//
// pkunzip must know exactly which members exist and what they are before
// it lets unzip extract one: the stored names byte for byte (to escape them
// for unzip's pattern matching), and whether a member is a directory or a
// symlink (to refuse it). Listing tools print names in a form meant for
// people, so the directory is read here, from the end-of-central-directory
// record (ZIP64 included) on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pkunzip {

struct ZipEntry {
  std::string name;                // as stored
  std::uint16_t made_by = 0;       // high byte: the host system
  std::uint16_t flags = 0;         // general purpose bits
  std::uint32_t external_attributes = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t compressed_size = 0;
  // Where its local header begins in the file (any bytes in front of the
  // archive counted): the position the viewer names a member by.
  std::uint64_t local_offset = 0;

  bool IsEncrypted() const { return (flags & 1) != 0; }
  bool IsDirectory() const;
  bool IsSymlink() const;
  // Neither a directory nor a symlink nor any other special file.
  bool IsRegularFile() const;
};

// Reads the directory of the archive open on `fd`; false with a reason in
// `error` when it is not an archive this reader understands.
bool ReadCentralDirectory(int fd, std::vector<ZipEntry>& entries, std::string& error);

}  // namespace pkunzip
