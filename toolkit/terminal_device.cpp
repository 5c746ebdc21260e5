// The terminal's descriptor; see terminal_device.h.
#include "toolkit/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace fvx {

namespace {

// O_NOCTTY keeps the open from making this the controlling terminal; O_CLOEXEC closes the
// descriptor when a child program is executed.
int OpenByName(const char* name) { return open(name, O_RDWR | O_NOCTTY | O_CLOEXEC); }

}  // namespace

TerminalDevice::TerminalDevice() {
  fd_ = OpenByName("/dev/tty");
  // Reopening by name gives a separate read-write descriptor, so the destructor can close it
  // without closing descriptors 0 to 2.
  for (int fd = 0; fd_ < 0 && fd <= 2; ++fd) {
    if (isatty(fd) == 0) continue;
    const char* name = ttyname(fd);
    if (name != nullptr) fd_ = OpenByName(name);
  }
}

TerminalDevice::~TerminalDevice() {
  if (fd_ >= 0) close(fd_);
}

TerminalDevice::Input TerminalDevice::WaitForInput(std::chrono::milliseconds wait) {
  pollfd watch{fd_, POLLIN, 0};
  const int ready = poll(&watch, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return Input::kNone;  // nothing yet, or a signal
  // Tested before the byte count, so a hang-up wins even when POLLIN is set too.
  if ((watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Input::kHungUp;
  // Readable with nothing to read is the end of the terminal's input.
  int waiting = 0;
  if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0) return Input::kHungUp;
  return Input::kReady;
}

void TerminalDevice::WriteRaw(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    // The ending-signal handlers are installed without SA_RESTART, so a signal can interrupt the
    // write; the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace fvx
