// Replacing an existing file; see dos_replace.h.
#include "dos/dos_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "dos/dos.h"
#include "dos/dos_errors.h"

namespace fvx {

namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

DosError BeginReplacement(const std::string& real_path, Replacement& replacement, int& in_place) {
  replacement = Replacement{};
  in_place = -1;
  // The old file is opened for writing first: a file the user may not
  // write is refused as an in-place create would be, and the descriptor is
  // the fallback when no hidden file can be made.
  const int old_fd = open(real_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (old_fd < 0) return DosErrorFromErrno(errno, DosOperation::kCreate);
  struct stat old {};
  if (fstat(old_fd, &old) != 0 || !S_ISREG(old.st_mode)) {
    close(old_fd);
    return doserr::kAccessDenied;
  }
  fcntl(old_fd, F_SETFL, fcntl(old_fd, F_GETFL) & ~O_NONBLOCK);

  std::string temp = DirectoryOf(real_path) + "/.fvx-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  const int made_errno = errno;
  bool carried = false;
  if (fd >= 0) {
    carried = fchown(fd, old.st_uid, old.st_gid) == 0 && fchmod(fd, old.st_mode & 07777) == 0;
    if (!carried) {
      close(fd);
      unlink(temp.c_str());
    }
  }
  if (carried) {
    close(old_fd);
    replacement = Replacement{fd, temp, real_path};
    return doserr::kOk;
  }
  // A directory without room for the hidden file is no place to truncate
  // the old one either: the write would fail the same way.
  if (fd < 0 && made_errno != EACCES && made_errno != EPERM) {
    close(old_fd);
    return DosErrorFromErrno(made_errno, DosOperation::kCreate);
  }
  if (ftruncate(old_fd, 0) != 0) {
    const DosError error = DosErrorFromErrno(errno, DosOperation::kCreate);
    close(old_fd);
    return error;
  }
  in_place = old_fd;
  return doserr::kOk;
}

DosError FinishReplacement(Replacement& replacement) {
  DosError result = doserr::kOk;
  if (fsync(replacement.fd) != 0) result = DosErrorFromErrno(errno, DosOperation::kClose);
  if (close(replacement.fd) != 0 && errno != EINTR && result == doserr::kOk) {
    result = DosErrorFromErrno(errno, DosOperation::kClose);
  }
  replacement.fd = -1;
  if (result == doserr::kOk && rename(replacement.temp.c_str(), replacement.target.c_str()) != 0) {
    result = DosErrorFromErrno(errno, DosOperation::kClose);
  }
  if (result != doserr::kOk) unlink(replacement.temp.c_str());
  replacement = Replacement{};
  return result;
}

void DropReplacement(Replacement& replacement) {
  if (!replacement.Active()) return;
  close(replacement.fd);
  unlink(replacement.temp.c_str());
  replacement = Replacement{};
}

}  // namespace fvx
