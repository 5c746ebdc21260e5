// The printer device; see dos_printer.h.
#include "dos/dos_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "dos/dos.h"
#include "dos/dos_errors.h"
#include "dos/dos_spawn.h"

namespace fvx {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kWaitSlice{100};

std::function<void()>& HaltCheck() {
  static std::function<void()> check;
  return check;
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

void SetHaltCheck(std::function<void()> check) { HaltCheck() = std::move(check); }

void RunHaltCheck() {
  if (HaltCheck()) HaltCheck()();
}

// The file or device FVX_PRINTER names (appended to), else a pipe into
// lpr: a socket pair, so that a writer whose lpr went away gets EPIPE
// rather than SIGPIPE.
DosError OpenPrinter(int& fd, int& pid) {
  pid = -1;
  const char* target = std::getenv("FVX_PRINTER");
  if (target != nullptr && *target != '\0') {
    fd = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    return fd < 0 ? doserr::kNotReady : doserr::kOk;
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
    pid = -1;
    return doserr::kNotReady;
  }
  fd = pair[0];
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return doserr::kOk;
}

DosError WritePrinter(int fd, const void* buffer, std::uint32_t count, std::uint32_t& written,
                      std::chrono::milliseconds stall_limit) {
  written = 0;
  const auto* in = static_cast<const char*>(buffer);
  Clock::time_point last_progress = Clock::now();
  while (written < count) {
    const ssize_t n = WriteNoSigpipe(fd, in + written, count - written);
    if (n > 0) {
      written += static_cast<std::uint32_t>(n);
      last_progress = Clock::now();
      continue;
    }
    if (n == 0) return doserr::kDiskFull;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return DosErrorFromErrno(errno, DosOperation::kWrite);
    }
    // No room: wait for it a slice at a time, asking between slices
    // whether the program is to end.
    RunHaltCheck();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress);
    if (waited >= stall_limit) return doserr::kNotReady;
    const auto slice = std::min(kWaitSlice, stall_limit - waited);
    pollfd room{fd, POLLOUT, 0};
    poll(&room, 1, static_cast<int>(slice.count()));  // EINTR and time-outs alike go round again
  }
  return doserr::kOk;
}

}  // namespace fvx
