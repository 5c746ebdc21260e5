// The copy of standard input; see standard_input.h.
#include "dos/standard_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dos/dos_errors.h"
#include "dos/dos_state.h"
#include "dos/viewed_copy.h"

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
    const auto count = static_cast<std::size_t>(got);
    if (WriteAll(STDOUT_FILENO, buffer.data(), count) != count) {
      ok = errno == EPIPE;
      break;
    }
  }
  sigaction(SIGPIPE, &before, nullptr);
  return ok;
}

bool ReadAsStream(const std::string& dos_path) {
  if (dos_path.empty() || !DosSession::Active()) return false;
  const HostTarget t = CurrentDosState().Resolve(dos_path);
  if (t.error != 0 || !t.exists || t.outside || t.device != dosnames::DeviceName::kNone) return false;
  return S_ISFIFO(t.st.st_mode) || (S_ISREG(t.st.st_mode) && t.st.st_size == 0);
}

StandardInputCopy::StandardInputCopy() { MakeCopyFile(); }

StandardInputCopy::StandardInputCopy(const std::string& dos_path) {
  const HostTarget t = CurrentDosState().Resolve(dos_path);
  dos_name_ = t.error == 0 ? t.dos.Text() : dos_path;
  if (t.error != 0 || !t.exists || t.outside) {
    error_ = t.error != 0 ? t.error : doserr::kFileNotFound;
    over_ = true;
    return;
  }
  // Without O_NONBLOCK a FIFO's open waits for a writer, and Esc could not
  // stop that wait; the reads below wait in poll instead.
  source_ = open(t.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (source_ < 0) {
    error_ = DosErrorFromErrno(errno, DosOperation::kOpen);
    over_ = true;
    return;
  }
  own_source_ = true;
  struct stat st {};
  fifo_ = fstat(source_, &st) == 0 && S_ISFIFO(st.st_mode);
  MakeCopyFile();
}

void StandardInputCopy::MakeCopyFile() {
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
  if (own_source_) {
    SetViewedCopy(dos_name_, file_);   // the stream file's own name opens the copy
  } else {
    CurrentDosState().standard_input_file = file_;
  }
}

StandardInputCopy::~StandardInputCopy() {
  if (fd_ >= 0) close(fd_);
  if (own_source_) close(source_);
  if (own_source_ && !file_.empty()) {
    if (DosSession::Active() && ViewedCopyOf(dos_name_) == file_) ClearViewedCopy(dos_name_);
  } else if (DosSession::Active() && CurrentDosState().standard_input_file == file_) {
    CurrentDosState().standard_input_file.clear();
  }
  if (!file_.empty()) unlink(file_.c_str());
  if (!dir_.empty()) rmdir(dir_.c_str());
}

bool StandardInputCopy::Stop(std::string reason) {
  over_ = true;
  cut_short_ = std::move(reason);
  return false;
}

bool StandardInputCopy::CopySome(std::chrono::milliseconds wait) {
  if (over_) return false;
  std::vector<char> buffer(kChunk);
  for (int chunk = 0; chunk < kCallBudget; ++chunk) {
    pollfd input{source_, POLLIN, 0};
    const int ready = poll(&input, 1, chunk == 0 ? static_cast<int>(wait.count()) : 0);
    if (ready < 0 && errno == EINTR) return true;
    if (ready < 0) return Stop(std::strerror(errno));
    // A FIFO whose writer came and went before the copy began reports
    // nothing to poll; only a read tells its end.
    if (ready == 0 && !(fifo_ && copied_ > 0)) return true;   // nothing now
    const ssize_t got = read(source_, buffer.data(), kChunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got < 0) return Stop(std::strerror(errno));
    // A FIFO gives its end before any writer came: it is still to come.
    if (got == 0 && fifo_ && copied_ == 0) return true;
    if (got == 0) return Stop({});   // the end of the input
    const std::size_t written = WriteAll(fd_, buffer.data(), static_cast<std::size_t>(got));
    copied_ += static_cast<std::int64_t>(written);
    if (written < static_cast<std::size_t>(got)) {
      // What was written stays and is viewed: a full disk is an end, not
      // a failure.
      const int failure = errno;
      if (failure == ENOSPC || failure == EDQUOT) {
        disk_full_ = true;
      } else {
        error_ = DosErrorFromErrno(failure, DosOperation::kWrite);
      }
      return Stop(std::strerror(failure));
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
