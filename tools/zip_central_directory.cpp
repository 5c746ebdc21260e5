// Reading a ZIP central directory from a file; see zip_central_directory.h.
#include "tools/zip_central_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace pkunzip {

bool ReadCentralDirectory(int fd, std::vector<ZipEntry>& entries, std::string& error) {
  entries.clear();
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = "not a ZIP archive";
    return false;
  }
  const auto read_at = [fd](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
    for (std::size_t got = 0; got < count;) {
      const ssize_t n = pread(fd, out + got, count - got, static_cast<off_t>(offset + got));
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  };
  return fvx::zipdir::ReadCentralDirectory(static_cast<std::uint64_t>(st.st_size),
                                           std::numeric_limits<std::size_t>::max(), read_at,
                                           entries, &error);
}

}  // namespace pkunzip
