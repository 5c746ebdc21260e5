// Free space of a file system; see free_space.h.
#include "dos/free_space.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

namespace fvx {

namespace {
constexpr std::int64_t kReserveMax = 64LL * 1024 * 1024;
constexpr std::int64_t kReserveShare = 20;  // a twentieth of the file system
}  // namespace

std::int64_t RoomToWrite(const std::string& host_path) {
  struct statvfs fs {};
  if (statvfs(host_path.c_str(), &fs) != 0) return std::numeric_limits<std::int64_t>::max();
  const auto unit = static_cast<std::int64_t>(fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize);
  const std::int64_t total = static_cast<std::int64_t>(fs.f_blocks) * unit;
  const std::int64_t free = static_cast<std::int64_t>(fs.f_bavail) * unit;
  const std::int64_t reserve = std::min(kReserveMax, total / kReserveShare);
  return std::max<std::int64_t>(0, free - reserve);
}

}  // namespace fvx
