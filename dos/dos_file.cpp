// DOS file handles and directory entries over POSIX descriptors.
//
// Opens never block and never take a terminal: O_NONBLOCK keeps a FIFO
// from stalling the open, and the entry is checked with fstat on the open
// descriptor, so a FIFO, a device or a directory gives "access denied"
// without being read. Device names (NUL, CON, PRN, LPT1-3, with any
// extension, in any existing directory) never reach the host file system,
// except the printer, which is FVX_PRINTER or a pipe into lpr.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "dos/dos_errors.h"
#include "dos/dos_spawn.h"
#include "dos/dos_state.h"
#include "dos/standard_input.h"

namespace fvx {

namespace {

using dosnames::DeviceName;

bool IsPrinter(DeviceName d) {
  return d == DeviceName::kPrn || d == DeviceName::kLpt1 || d == DeviceName::kLpt2 || d == DeviceName::kLpt3;
}

// Opens `path` with O_NONBLOCK and keeps it only when it is a regular file;
// the descriptor is made blocking again for the reads and writes.
DosError OpenRegular(const std::string& path, int flags, DosOperation op, int& fd) {
  fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosErrorFromErrno(errno, op);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return doserr::kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return doserr::kOk;
}

// The printer: the file or device FVX_PRINTER names (appended to), else a
// pipe into lpr; a socket pair, so that a writer whose lpr went away gets
// EPIPE rather than SIGPIPE. Any failure is "not ready".
DosError OpenPrinter(int& fd, int& pid) {
  const char* target = std::getenv("FVX_PRINTER");
  if (target != nullptr && *target != '\0') {
    fd = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return doserr::kNotReady;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return doserr::kOk;
  }
  const std::string lpr = FindOnPath("lpr");
  if (lpr.empty()) return doserr::kNotReady;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return doserr::kNotReady;
  shutdown(pair[1], SHUT_WR);
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  ChildSpec child;
  child.program = lpr;
  child.argv = {"lpr"};
  child.env = ChildEnvironment({});
  child.stdin_fd = pair[1];
  child.stdout_fd = null;
  child.stderr_fd = null;
  const int rc = SpawnChild(child, pid);
  close(pair[1]);
  if (null >= 0) close(null);
  if (rc != 0) {
    close(pair[0]);
    return doserr::kNotReady;
  }
  fd = pair[0];
  return doserr::kOk;
}

// write() with SIGPIPE held back: a printer that went away is a write
// fault, not the end of the viewer.
ssize_t WriteNoSigpipe(int fd, const void* buffer, std::size_t count) {
  sigset_t pipe_set, old;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
  const ssize_t n = write(fd, buffer, count);
  const int saved = errno;
  if (n < 0 && saved == EPIPE) {
    const timespec zero{0, 0};
    sigtimedwait(&pipe_set, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

}  // namespace

DosFile::~DosFile() { Close(); }

DosError DosFile::OpenRead(const std::string& path) {
  Close();
  if (const std::string copy = StandardInputHostFile(path); !copy.empty()) {
    name_ = kStandardInputName;
    return OpenRegular(copy, O_RDONLY, DosOperation::kOpen, fd_);
  }
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  name_ = t.dos.Text();
  if (t.device == DeviceName::kNul) {
    device_ = Device::kNull;
    return doserr::kOk;
  }
  if (t.device == DeviceName::kCon) {
    device_ = Device::kConsole;  // reads give nothing: the keyboard belongs to the viewer
    return doserr::kOk;
  }
  if (IsPrinter(t.device) || t.outside) return doserr::kAccessDenied;
  if (!t.exists) return doserr::kFileNotFound;
  return OpenRegular(t.host, O_RDONLY, DosOperation::kOpen, fd_);
}

DosError DosFile::Create(const std::string& path) {
  Close();
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  name_ = t.dos.Text();
  switch (t.device) {
    case DeviceName::kNul:
      device_ = Device::kNull;
      return doserr::kOk;
    case DeviceName::kCon:
      device_ = Device::kConsole;
      return doserr::kOk;
    case DeviceName::kNone:
      break;
    default: {
      const DosError e = OpenPrinter(fd_, pid_);
      if (e == doserr::kOk) device_ = Device::kPrinter;
      return e;
    }
  }
  if (t.outside) return doserr::kAccessDenied;
  if (t.exists && !S_ISREG(t.st.st_mode)) return doserr::kAccessDenied;
  return OpenRegular(t.host, O_WRONLY | O_CREAT | O_TRUNC, DosOperation::kCreate, fd_);
}

DosError DosFile::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (fd_ < 0 || device_ == Device::kPrinter) return device_ == Device::kPrinter ? doserr::kAccessDenied : doserr::kOk;
  auto* out = static_cast<char*>(buffer);
  while (got < count) {
    const ssize_t n = read(fd_, out + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno, DosOperation::kRead);
    if (n == 0) break;
    got += static_cast<std::uint32_t>(n);
  }
  return doserr::kOk;
}

DosError DosFile::ReadPages(std::int64_t position,
                            const std::vector<std::pair<void*, std::uint32_t>>& buffers,
                            std::uint32_t& got) {
  got = 0;
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (fd_ < 0 || device_ == Device::kPrinter) return device_ == Device::kPrinter ? doserr::kAccessDenied : doserr::kOk;
  // preadv may stop short of the buffers (a signal, a large request): go on
  // from the buffer being filled, at the byte after the last one read, until
  // the buffers are full or the file ends.
  constexpr std::size_t kBatch = 64;
  iovec vectors[kBatch];
  std::size_t index = 0;    // the buffer being filled
  std::uint32_t filled = 0; // its bytes read so far
  for (;;) {
    while (index < buffers.size() && filled == buffers[index].second) {
      ++index;
      filled = 0;
    }
    if (index == buffers.size()) return doserr::kOk;
    int count = 0;
    for (std::size_t i = index; i < buffers.size() && count < static_cast<int>(kBatch); ++i, ++count) {
      const std::uint32_t skip = i == index ? filled : 0;
      vectors[count].iov_base = static_cast<char*>(buffers[i].first) + skip;
      vectors[count].iov_len = buffers[i].second - skip;
    }
    const ssize_t n = preadv(fd_, vectors, count, static_cast<off_t>(position + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno, DosOperation::kRead);
    if (n == 0) return doserr::kOk;
    got += static_cast<std::uint32_t>(n);
    for (auto left = static_cast<std::uint32_t>(n); left > 0;) {
      const std::uint32_t step = std::min(left, buffers[index].second - filled);
      filled += step;
      left -= step;
      if (filled == buffers[index].second) {
        ++index;
        filled = 0;
      }
    }
  }
}

DosError DosFile::Write(const void* buffer, std::uint32_t count, std::uint32_t& written) {
  written = 0;
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (fd_ < 0) {  // NUL and CON take everything and show nothing
    written = count;
    return doserr::kOk;
  }
  const auto* in = static_cast<const char*>(buffer);
  while (written < count) {
    const ssize_t n = device_ == Device::kPrinter ? WriteNoSigpipe(fd_, in + written, count - written)
                                                  : write(fd_, in + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno, DosOperation::kWrite);
    if (n == 0) return doserr::kDiskFull;
    written += static_cast<std::uint32_t>(n);
  }
  return doserr::kOk;
}

DosError DosFile::Seek(std::int64_t position) {
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (fd_ < 0 || device_ == Device::kPrinter) return doserr::kOk;
  if (lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return DosErrorFromErrno(errno, DosOperation::kRead);
  return doserr::kOk;
}

DosError DosFile::Size(std::int64_t& size) {
  size = 0;
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (fd_ < 0 || device_ == Device::kPrinter) return doserr::kOk;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return DosErrorFromErrno(errno, DosOperation::kRead);
  size = st.st_size;
  return doserr::kOk;
}

DosError DosFile::Close() {
  if (!IsOpen()) return doserr::kInvalidHandle;
  DosError result = doserr::kOk;
  if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR) result = DosErrorFromErrno(errno, DosOperation::kClose);
  if (pid_ > 0) WaitChild(pid_);  // lpr's own status is the spooler's business
  fd_ = -1;
  pid_ = -1;
  device_ = Device::kNone;
  return result;
}

DosError DeleteFile(const std::string& path) {
  const DosState& state = CurrentDosState();
  const HostTarget t = state.Resolve(path);
  if (t.error != 0) return t.error;
  if (t.device != DeviceName::kNone) return doserr::kAccessDenied;
  if (!t.exists) return doserr::kFileNotFound;
  if (!t.outside) {
    struct stat st {};
    const std::uint8_t attr = HostAttributes(state.drives.at(t.dos.drive).root, t.dir,
                                             t.host.substr(t.host.rfind('/') + 1), st);
    // DOS deletes neither directories nor read-only files.
    if ((attr & (dosattr::kDirectory | dosattr::kReadOnly)) != 0) return doserr::kAccessDenied;
  }
  if (unlink(t.host.c_str()) != 0) return DosErrorFromErrno(errno, DosOperation::kDelete);
  return doserr::kOk;
}

DosError MakeDirectory(const std::string& path) {
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  if (t.IsRoot() || t.exists) return doserr::kAccessDenied;
  if (mkdir(t.host.c_str(), 0777) != 0) return DosErrorFromErrno(errno, DosOperation::kMakeDirectory);
  return doserr::kOk;
}

DosError RemoveDirectory(const std::string& path) {
  const DosState& state = CurrentDosState();
  const HostTarget t = state.Resolve(path);
  if (t.error != 0) return t.error;
  if (t.IsRoot()) return doserr::kAccessDenied;
  if (!t.IsDirectory()) return doserr::kPathNotFound;
  if (t.dos.parts == state.drives.at(t.dos.drive).current) return doserr::kCurrentDirectory;
  // A symlink to a directory is an entry, not a directory: DOS has no way
  // to remove it through RemoveDirectory, and rmdir would refuse it too.
  struct stat st {};
  if (lstat(t.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return doserr::kPathNotFound;
  if (rmdir(t.host.c_str()) != 0) return DosErrorFromErrno(errno, DosOperation::kRemoveDirectory);
  return doserr::kOk;
}

}  // namespace fvx
