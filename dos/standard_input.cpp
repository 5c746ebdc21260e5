// The copy of standard input; see standard_input.h.
#include "dos/standard_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "dos/dos_errors.h"
#include "dos/dos_state.h"

namespace fvx {

namespace {

// At most this much per call, so the caller sees its keys between calls.
constexpr std::size_t kChunk = 256 * 1024;
constexpr int kCallBudget = 16;  // chunks per call while input keeps coming

std::string TemporaryRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

// Write `count` bytes; gives how many went out before a failure (errno
// then says why; a write that takes nothing for lack of room is ENOSPC).
std::size_t WriteAll(int fd, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = write(fd, bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return done;
}

}  // namespace

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool CopyStandardInputToOutput() {
  // A closed pipe gives EPIPE here, not the signal that would end the
  // process with a status other than 0.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGPIPE, &ignore, &before);
  std::vector<char> buffer(kChunk);
  bool ok = true;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!WriteAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(got))) {
      ok = errno == EPIPE;
      break;
    }
  }
  sigaction(SIGPIPE, &before, nullptr);
  return ok;
}

StandardInputCopy::StandardInputCopy() {
  std::string pattern = TemporaryRoot() + "/fvx-stdin-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    error_ = DosErrorFromErrno(errno, DosOperation::kCreate);
    over_ = true;
    return;
  }
  dir_ = name.data();
  file_ = dir_ + "/" + kStandardInputName;
  fd_ = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = DosErrorFromErrno(errno, DosOperation::kCreate);
    over_ = true;
    return;
  }
  CurrentDosState().standard_input_file = file_;
}

StandardInputCopy::~StandardInputCopy() {
  if (fd_ >= 0) close(fd_);
  if (DosSession::Active() && CurrentDosState().standard_input_file == file_) {
    CurrentDosState().standard_input_file.clear();
  }
  if (!file_.empty()) unlink(file_.c_str());
  if (!dir_.empty()) rmdir(dir_.c_str());
}

bool StandardInputCopy::CopySome(std::chrono::milliseconds wait) {
  if (over_) return false;
  auto finish = [this] {
    over_ = true;
    return false;
  };
  std::vector<char> buffer(kChunk);
  for (int chunk = 0; chunk < kCallBudget; ++chunk) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, chunk == 0 ? static_cast<int>(wait.count()) : 0);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return true;  // nothing now
    if (ready < 0) return finish();
    const ssize_t got = read(STDIN_FILENO, buffer.data(), kChunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got <= 0) return finish();  // the end of the input, or an error reading it
    const std::size_t written = WriteAll(fd_, buffer.data(), static_cast<std::size_t>(got));
    copied_ += static_cast<std::int64_t>(written);
    if (written < static_cast<std::size_t>(got)) {
      // What was written stays and is viewed: a full disk is an end, not
      // a failure.
      if (errno == ENOSPC || errno == EDQUOT) {
        disk_full_ = true;
      } else {
        error_ = DosErrorFromErrno(errno, DosOperation::kWrite);
      }
      return finish();
    }
  }
  return true;  // still coming: the caller looks at its keys and calls again
}

std::string StandardInputHostFile(const std::string& dos_name) {
  if (!DosSession::Active()) return {};
  const std::string& file = CurrentDosState().standard_input_file;
  if (file.empty() || UpcaseString(dos_name) != kStandardInputName) return {};
  return file;
}

}  // namespace fvx
