// Bounded extraction and its clean-up; see bounded_unzip.h.
//
// The signal handler needs the child's pid and the temporary file's name
// without taking a lock, so these live in one process-wide record, written
// only while the three signals are blocked. The handler does nothing but
// async-signal-safe calls (kill, unlinkat, _exit).
#include "tools/bounded_unzip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos/dos_spawn.h"

namespace pkunzip {

namespace {

constexpr char kTempPrefix[] = ".pkunzip-";
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr int kPipeSize = 1 << 20;
constexpr int kUnzipWarning = 1;
constexpr std::size_t kStderrKept = 1 << 16;

struct CleanupRecord {
  volatile sig_atomic_t child = 0;  // the unzip running, 0 for none
  volatile sig_atomic_t armed = 0;  // `name` is a file to remove
  int dir_fd = -1;
  char name[64] = {};
};
CleanupRecord g_cleanup;

void OnTerminatingSignal(int) {
  const pid_t child = g_cleanup.child;
  if (child > 0) {
    kill(-child, SIGKILL);  // its whole group: it runs in a session of its own
    kill(child, SIGKILL);   // and itself, should it not lead the group yet
  }
  if (g_cleanup.armed != 0) unlinkat(g_cleanup.dir_fd, g_cleanup.name, 0);
  _exit(kInterrupted);
}

sigset_t TerminatingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  return set;
}

void SetStopHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// The child's group first (it is in a session of its own), then pkunzip
// itself, with the stop no handler can delay.
void OnStopSignal(int) {
  const pid_t child = g_cleanup.child;
  if (child > 0) kill(-child, SIGSTOP);
  kill(getpid(), SIGSTOP);
}

void OnContinueSignal(int) {
  const pid_t child = g_cleanup.child;
  if (child > 0) kill(-child, SIGCONT);
}

void InstallCleanupHandlers() {
  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  action.sa_mask = TerminatingSignals();
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  SetStopHandler(OnStopSignal);
  struct sigaction cont {};
  cont.sa_handler = OnContinueSignal;
  sigemptyset(&cont.sa_mask);
  cont.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &cont, nullptr);
}

// The three signals held back while the clean-up record changes, and the
// stop and continue signals too: a stop that came between the child's
// start and its record would stop pkunzip and leave the child running.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set = TerminatingSignals();
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_{};
};

// The PID in ".pkunzip-PID-N", or 0.
pid_t TemporaryOwner(const std::string& name) {
  if (!name.starts_with(kTempPrefix)) return 0;
  const std::string rest = name.substr(sizeof kTempPrefix - 1);
  const auto dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos ||
      rest.find_first_not_of("0123456789") != dash) {
    return 0;
  }
  return static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
}

bool ContainsCrcError(int fd) {
  std::vector<char> text(kStderrKept);
  const ssize_t n = pread(fd, text.data(), text.size(), 0);
  if (n <= 0) return false;
  const std::string_view seen(text.data(), static_cast<std::size_t>(n));
  return seen.find("bad CRC") != std::string_view::npos;
}

// Moves up to `count` bytes from the pipe to the file; the bytes moved, 0
// at the end of the pipe, -1 on an error.
ssize_t MoveBytes(int from, int to, std::size_t count, bool& use_splice, std::vector<char>& buffer) {
  if (use_splice) {
    const ssize_t n = splice(from, nullptr, to, nullptr, count, SPLICE_F_MOVE | SPLICE_F_MORE);
    if (n >= 0 || (errno != EINVAL && errno != ENOSYS)) return n;
    use_splice = false;  // a file system that takes no splice
  }
  buffer.resize(kChunk);
  const ssize_t n = read(from, buffer.data(), std::min(count, buffer.size()));
  if (n <= 0) return n;
  for (ssize_t done = 0; done < n;) {
    const ssize_t w = write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w == 0) errno = ENOSPC;
    if (w <= 0) return -1;
    done += w;
  }
  return n;
}

}  // namespace

void RemoveStaleTemporaries(int dir_fd) {
  const int copy = dup(dir_fd);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (dir == nullptr) {
    if (copy >= 0) close(copy);
    return;
  }
  std::vector<std::string> stale;
  rewinddir(dir);  // the copy shares its position with every other listing of dir_fd
  while (const dirent* e = readdir(dir)) {
    const pid_t owner = TemporaryOwner(e->d_name);
    if (owner <= 0 || owner == getpid()) continue;
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to judge
    struct stat st {};
    if (fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      stale.emplace_back(e->d_name);
    }
  }
  closedir(dir);
  for (const auto& name : stale) unlinkat(dir_fd, name.c_str(), 0);
}

TemporaryOutput::TemporaryOutput(int dir_fd) : dir_fd_(dir_fd) { InstallCleanupHandlers(); }

TemporaryOutput::~TemporaryOutput() { Remove(); }

bool TemporaryOutput::Create() {
  // A private directory keeps its files private too.
  struct stat dir_st {};
  const mode_t mode = fstat(dir_fd_, &dir_st) == 0 && (dir_st.st_mode & 077) == 0 ? 0600 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = kTempPrefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
    SignalsBlocked blocked;
    const int fd = openat(dir_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = fd;
      name_ = name;
      g_cleanup.dir_fd = dir_fd_;
      std::snprintf(g_cleanup.name, sizeof g_cleanup.name, "%s", name.c_str());
      g_cleanup.armed = 1;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void TemporaryOutput::Remove() {
  SignalsBlocked blocked;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!name_.empty()) unlinkat(dir_fd_, name_.c_str(), 0);
  name_.clear();
  g_cleanup.armed = 0;
}

bool TemporaryOutput::PutInPlace(const std::string& target, bool replace) {
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  bool placed = false;
  if (closed) {
    SignalsBlocked blocked;
    if (replace) {
      placed = renameat(dir_fd_, name_.c_str(), dir_fd_, target.c_str()) == 0;
    } else if (renameat2(dir_fd_, name_.c_str(), dir_fd_, target.c_str(), RENAME_NOREPLACE) == 0) {
      placed = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
      // A file system without RENAME_NOREPLACE: a hard link fails on an
      // existing name just the same.
      placed = linkat(dir_fd_, name_.c_str(), dir_fd_, target.c_str(), 0) == 0;
      if (placed) unlinkat(dir_fd_, name_.c_str(), 0);
    }
    if (placed) {
      name_.clear();
      g_cleanup.armed = 0;
    }
  }
  if (!placed) Remove();
  return placed;
}

bool ListUnzipNames(int archive_fd, std::vector<std::string>& names) {
  names.clear();
  const std::string unzip = fvx::FindOnPath("unzip");
  if (unzip.empty()) return false;
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int out = memfd_create("unzip-names", MFD_CLOEXEC);
  const int archive_copy = fcntl(archive_fd, F_DUPFD_CLOEXEC, 10);
  bool listed = false;
  if (null >= 0 && out >= 0 && archive_copy >= 0) {
    fvx::ChildSpec child;
    child.program = unzip;
    child.argv = {"unzip", "-Z1", "-UU", "/proc/self/fd/3"};
    child.env = fvx::ChildEnvironment({"UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"});
    child.stdin_fd = null;
    child.stdout_fd = out;
    child.stderr_fd = null;
    child.inherit = {{archive_copy, 3}};
    child.new_session = true;
    int pid = -1;
    if (fvx::SpawnChild(child, pid) == 0) {
      {
        SignalsBlocked blocked;
        g_cleanup.child = pid;
      }
      const int status = fvx::WaitChild(pid);
      {
        SignalsBlocked blocked;
        g_cleanup.child = 0;
      }
      // Status 1 is a warning: bytes in front of the archive, say.
      listed = status == 0 || status == kUnzipWarning;
    }
  }
  if (listed) {
    std::string text;
    std::vector<char> buffer(kChunk);
    for (off_t at = 0;;) {
      const ssize_t n = pread(out, buffer.data(), buffer.size(), at);
      if (n <= 0) break;
      text.append(buffer.data(), static_cast<std::size_t>(n));
      at += n;
    }
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      if (end == std::string::npos) break;
      names.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  for (int fd : {null, out, archive_copy}) {
    if (fd >= 0) close(fd);
  }
  return listed;
}

UnzipOutcome RunUnzipBounded(int archive_fd, const std::string& pattern,
                             std::uint64_t size, int out_fd) {
  const std::string unzip = fvx::FindOnPath("unzip");
  if (unzip.empty()) return UnzipOutcome::kNoUnzip;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return UnzipOutcome::kFailed;
  fcntl(pipe_fds[1], F_SETPIPE_SZ, kPipeSize);  // fewer switches; the default works too
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int errors = memfd_create("unzip-stderr", MFD_CLOEXEC);
  const int archive_copy = fcntl(archive_fd, F_DUPFD_CLOEXEC, 10);

  fvx::ChildSpec child;
  child.program = unzip;
  child.argv = {"unzip", "-p", "-UU", "/proc/self/fd/3", pattern};
  child.env = fvx::ChildEnvironment({"UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"});
  child.stdin_fd = null;
  child.stdout_fd = pipe_fds[1];
  child.stderr_fd = errors >= 0 ? errors : null;
  child.inherit = {{archive_copy, 3}};
  child.new_session = true;
  int pid = -1;
  bool started = false;
  if (null >= 0 && archive_copy >= 0) {
    SignalsBlocked blocked;
    started = fvx::SpawnChild(child, pid) == 0;
    if (started) g_cleanup.child = pid;
  }
  close(pipe_fds[1]);
  if (null >= 0) close(null);
  if (archive_copy >= 0) close(archive_copy);
  if (!started) {
    close(pipe_fds[0]);
    if (errors >= 0) close(errors);
    return UnzipOutcome::kFailed;
  }

  std::uint64_t remaining = size;
  bool too_large = false;
  bool broken = false;
  bool disk_full = false;
  bool use_splice = true;
  std::vector<char> buffer;
  for (;;) {
    ssize_t n = 0;
    if (remaining > 0) {
      n = MoveBytes(pipe_fds[0], out_fd, static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunk)),
                    use_splice, buffer);
    } else {
      char extra = 0;
      n = read(pipe_fds[0], &extra, 1);
      if (n > 0) too_large = true;  // one byte past the stated size, not written
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      broken = true;
      disk_full = errno == ENOSPC || errno == EDQUOT;
    }
    if (n <= 0 || too_large) break;
    remaining -= static_cast<std::uint64_t>(n);
  }
  if (too_large || broken) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  close(pipe_fds[0]);
  const int status = fvx::WaitChild(pid);
  {
    SignalsBlocked blocked;
    g_cleanup.child = 0;
  }
  const bool crc_error = errors < 0 || ContainsCrcError(errors);
  if (errors >= 0) close(errors);

  if (too_large) return UnzipOutcome::kTooLarge;
  if (disk_full) return UnzipOutcome::kDiskFull;
  if (broken) return UnzipOutcome::kFailed;
  if (remaining > 0) return UnzipOutcome::kShort;
  if (status == 0 || (status == kUnzipWarning && !crc_error)) return UnzipOutcome::kComplete;
  return UnzipOutcome::kFailed;
}

}  // namespace pkunzip
