// DOS file handles and directory entries over POSIX descriptors.
//
// Opens never block and never take a terminal: O_NONBLOCK keeps a FIFO
// from stalling the open, and the entry is checked with fstat on the open
// descriptor, so a FIFO, a device or a directory gives "access denied"
// without being read. Device names (NUL, CON, PRN, LPT1-3, with any
// extension, in any existing directory) never reach the host file system,
// except the printer, which is FVX_PRINTER or a pipe into lpr
// (dos_printer.h). Creating an existing file replaces it only when the
// handle is closed (dos_replace.h), so a write that fails leaves it whole.
// Names that DOS cannot hold are refused before anything is looked up:
// the host would take "*.*" or "A<B" as a name, and no DOS program could
// ever reach such a file again.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
#include <cerrno>
#include <cstdlib>

#include "dos/dos_errors.h"
#include "dos/dos_printer.h"
#include "dos/dos_replace.h"
#include "dos/dos_spawn.h"
#include "dos/dos_state.h"
#include "dos/standard_input.h"
#include "dos/viewed_copy.h"

namespace fvx {

namespace {

using dosnames::DeviceName;

bool IsPrinter(DeviceName d) {
  return d == DeviceName::kPrn || d == DeviceName::kLpt1 || d == DeviceName::kLpt2 || d == DeviceName::kLpt3;
}

// The wildcards, the interpreter's redirection and pipe signs, and the
// control bytes: in any name of the path, DOS refuses to create it.
bool HoldsCharacterDosRefuses(std::string_view path) {
  return std::any_of(path.begin(), path.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?' || c == '<' || c == '>' || c == '|';
  });
}

// Opens `path` with O_NONBLOCK and keeps it only when it is a regular file;
// the descriptor is made blocking again for the reads and writes. A FIFO
// without a reader (ENXIO) is refused like any other special file.
DosError OpenRegular(const std::string& path, int flags, DosOperation op, int& fd) {
  fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return errno == ENXIO ? doserr::kAccessDenied : DosErrorFromErrno(errno, op);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return doserr::kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return doserr::kOk;
}

// The directory of a host file changed: its kept 8.3 view is stale.
void ForgetDirectoryOf(const std::string& host_path) {
  const auto slash = host_path.rfind('/');
  CurrentDosState().names.Forget(slash == 0 || slash == std::string::npos ? "/" : host_path.substr(0, slash));
}

}  // namespace

DosFile::DosFile() = default;

DosFile::~DosFile() {
  if (replacement_) {
    Abandon();
  } else {
    Close();
  }
}

DosError DosFile::OpenRead(const std::string& path) {
  Close();
  if (const std::string copy = StandardInputHostFile(path); !copy.empty()) {
    name_ = kStandardInputName;
    host_ = copy;
    return OpenRegular(copy, O_RDONLY, DosOperation::kOpen, fd_);
  }
  if (const std::string copy = ViewedCopyOf(path); !copy.empty()) {
    name_ = FullDosPath(path);
    host_ = copy;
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
  host_ = t.host;
  return OpenRegular(t.host, O_RDONLY, DosOperation::kOpen, fd_);
}

DosError DosFile::Create(const std::string& path, LastName how) {
  Close();
  if (HoldsCharacterDosRefuses(path)) return doserr::kInvalidName;
  const HostTarget t = CurrentDosState().Resolve(path, how);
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
  if (!t.exists) {
    const DosError opened = OpenRegular(t.host, O_WRONLY | O_CREAT | O_TRUNC, DosOperation::kCreate, fd_);
    if (opened == doserr::kOk) CurrentDosState().names.Forget(t.dir);
    return opened;
  }
  if (!S_ISREG(t.st.st_mode)) return doserr::kAccessDenied;
  // Replace the file a symlink leads to, not the symlink.
  char real[PATH_MAX];
  if (realpath(t.host.c_str(), real) == nullptr) return DosErrorFromErrno(errno, DosOperation::kCreate);
  auto replacement = std::make_unique<Replacement>();
  const DosError error = BeginReplacement(real, *replacement, fd_);
  if (error != 0) return error;
  if (replacement->Active()) {
    ForgetDirectoryOf(replacement->target);  // the hidden file is in it now
    fd_ = replacement->fd;
    replacement_ = std::move(replacement);
  }
  return doserr::kOk;
}

void DosFile::Abandon() {
  if (replacement_) {
    const std::string target = replacement_->target;
    DropReplacement(*replacement_);
    ForgetDirectoryOf(target);
    replacement_.reset();
    fd_ = -1;
  }
  if (IsOpen()) Close();
}

bool DosFile::SameFileAs(const std::string& path, LastName how) const {
  struct stat mine {};
  if (fd_ < 0 || device_ != Device::kNone || fstat(fd_, &mine) != 0) return false;
  const HostTarget t = CurrentDosState().Resolve(path, how);
  if (t.error != 0 || !t.exists || t.outside || t.device != DeviceName::kNone) return false;
  if (t.st.st_dev == mine.st_dev && t.st.st_ino == mine.st_ino) return true;
  // A copy viewed in a file's place (a compressed file's unpacked bytes)
  // stands for that file: the file itself is the same file too.
  if (ViewedCopyOf(name_).empty()) return false;
  const HostTarget own = CurrentDosState().Resolve(name_);
  return own.error == 0 && own.exists && !own.outside && own.st.st_dev == t.st.st_dev &&
         own.st.st_ino == t.st.st_ino;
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
  if (device_ == Device::kPrinter) {
    return WritePrinter(fd_, buffer, count, written, CurrentDosState().printer_stall_limit);
  }
  const auto* in = static_cast<const char*>(buffer);
  while (written < count) {
    const ssize_t n = write(fd_, in + written, count - written);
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
  host_.clear();
  if (!IsOpen()) return doserr::kInvalidHandle;
  if (replacement_) {
    const std::string target = replacement_->target;
    const DosError result = FinishReplacement(*replacement_);
    ForgetDirectoryOf(target);
    replacement_.reset();
    fd_ = -1;
    return result;
  }
  DosError result = doserr::kOk;
  if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR) result = DosErrorFromErrno(errno, DosOperation::kClose);
  if (pid_ > 0) WaitChild(pid_);  // lpr's own status is the spooler's business
  fd_ = -1;
  pid_ = -1;
  device_ = Device::kNone;
  return result;
}

DosError OpenRedirection(const std::string& path, RedirectKind kind, int& fd) {
  fd = -1;
  if (kind != RedirectKind::kInput && HoldsCharacterDosRefuses(path)) return doserr::kInvalidName;
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  switch (t.device) {
    case DeviceName::kNone:
      break;
    case DeviceName::kCon:
      return doserr::kOk;
    case DeviceName::kNul:
      fd = open("/dev/null", (kind == RedirectKind::kInput ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
      return fd < 0 ? DosErrorFromErrno(errno, DosOperation::kOpen) : doserr::kOk;
    default:
      return doserr::kAccessDenied;  // the printer takes no redirected stream
  }
  if (t.outside) return doserr::kAccessDenied;
  switch (kind) {
    case RedirectKind::kInput:
      if (!t.exists) return doserr::kFileNotFound;
      return OpenRegular(t.host, O_RDONLY, DosOperation::kOpen, fd);
    case RedirectKind::kOutput:
      return OpenRegular(t.host, O_WRONLY | O_CREAT | O_TRUNC, DosOperation::kCreate, fd);
    case RedirectKind::kAppend:
      return OpenRegular(t.host, O_WRONLY | O_CREAT | O_APPEND, DosOperation::kCreate, fd);
  }
  return doserr::kAccessDenied;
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
  state.names.Forget(t.dir);
  return doserr::kOk;
}

DosError GetFileAttributes(const std::string& path, std::uint8_t& attr) {
  attr = 0;
  const DosState& state = CurrentDosState();
  const HostTarget t = state.Resolve(path);
  if (t.error != 0) return t.error;
  if (!t.exists) return doserr::kFileNotFound;
  if (t.device != DeviceName::kNone || t.outside) {
    attr = dosattr::kSystem;
    return doserr::kOk;
  }
  if (t.IsRoot()) {
    attr = dosattr::kDirectory;
    return doserr::kOk;
  }
  struct stat st {};
  attr = HostAttributes(state.drives.at(t.dos.drive).root, t.dir, t.host.substr(t.host.rfind('/') + 1), st);
  return doserr::kOk;
}

namespace {

DosError MakeDirectoryWithMode(const std::string& path, mode_t mode) {
  if (HoldsCharacterDosRefuses(path)) return doserr::kInvalidName;
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  if (t.IsRoot() || t.exists) return doserr::kAccessDenied;
  if (mkdir(t.host.c_str(), mode) != 0) return DosErrorFromErrno(errno, DosOperation::kMakeDirectory);
  CurrentDosState().names.Forget(t.dir);
  return doserr::kOk;
}

}  // namespace

DosError MakeDirectory(const std::string& path) { return MakeDirectoryWithMode(path, 0777); }

// 0700 from the start, whatever the umask: no moment in which another user
// could list it or plant something in it.
DosError MakePrivateDirectory(const std::string& path) { return MakeDirectoryWithMode(path, 0700); }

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
  state.names.Forget(t.dir);
  state.names.Forget(t.host);
  return doserr::kOk;
}

}  // namespace fvx
