// The copy of standard input; see standard_input.h.
#include "dos/standard_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "dos/background_copy.h"
#include "dos/dos_errors.h"
#include "dos/dos_state.h"
#include "dos/viewed_copy.h"

namespace fvx {

namespace {
constexpr int kReadWaitMs = 100;
}  // namespace

// A descriptor as a byte source. Each read waits at most a tenth of a
// second for bytes, so the copy that drives it can be stopped while the
// writer is silent. A FIFO's rules: before any writer came, its end is not
// yet its end; once one has come and gone, poll may report nothing, and
// only a read tells the end.
class DescriptorSource final : public ByteSource {
 public:
  DescriptorSource(int fd, bool own, bool fifo) : fd_(fd), own_(own), fifo_(fifo) {}
  ~DescriptorSource() override {
    if (own_) close(fd_);
  }
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;

  // The errno of a failed read, for the words of the cut-short note.
  int ReadErrno() const { return read_errno_; }

  SourceRead Read(std::uint8_t* buffer, std::size_t room) override {
    pollfd input{fd_, POLLIN, 0};
    const int ready = poll(&input, 1, kReadWaitMs);
    if (ready < 0 && errno == EINTR) return {};
    if (ready < 0) return Failed();
    if (ready == 0 && !(fifo_ && any_)) return {};  // nothing yet
    const ssize_t got = read(fd_, buffer, room);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    if (got < 0) return Failed();
    if (got == 0 && fifo_ && !any_) return {};  // no writer yet
    if (got == 0) return {0, SourceEnd::kEnd, 0};
    any_ = true;
    return {static_cast<std::size_t>(got), SourceEnd::kNone, 0};
  }

 private:
  SourceRead Failed() {
    read_errno_ = errno;
    return {0, SourceEnd::kReadError, DosErrorFromErrno(read_errno_, DosOperation::kRead)};
  }

  int fd_;
  bool own_;
  bool fifo_;
  bool any_ = false;
  int read_errno_ = 0;
};

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool CopyStandardInputToOutput() {
  // A closed pipe gives EPIPE here, not the signal that would end the
  // process with a status other than 0.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGPIPE, &ignore, &before);
  std::vector<char> buffer(256 * 1024);
  bool ok = true;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    const auto count = static_cast<std::size_t>(got);
    if (const int failure = WriteAll(STDOUT_FILENO, buffer.data(), count); failure != 0) {
      ok = failure == EPIPE;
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

StandardInputCopy::StandardInputCopy() { StartCopy(STDIN_FILENO, false); }

StandardInputCopy::StandardInputCopy(int fd) { StartCopy(fd, false); }

StandardInputCopy::StandardInputCopy(const std::string& dos_path) {
  stream_file_ = true;
  const HostTarget t = CurrentDosState().Resolve(dos_path);
  dos_name_ = t.error == 0 ? t.dos.Text() : dos_path;
  if (t.error != 0 || !t.exists || t.outside) {
    open_error_ = t.error != 0 ? t.error : doserr::kFileNotFound;
    return;
  }
  // Without O_NONBLOCK a FIFO's open waits for a writer, and nothing could
  // stop that wait; the reads wait in poll instead.
  const int fd = open(t.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    open_error_ = DosErrorFromErrno(errno, DosOperation::kOpen);
    return;
  }
  struct stat st {};
  fifo_ = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
  StartCopy(fd, true);
}

void StandardInputCopy::StartCopy(int fd, bool own) {
  auto source = std::make_unique<DescriptorSource>(fd, own, fifo_);
  source_ = source.get();
  copy_ = std::make_unique<BackgroundCopy>(std::move(source), kStandardInputName,
                                           std::numeric_limits<std::int64_t>::max());
  if (copy_->SetupError() != 0) return;
  if (stream_file_) {
    SetViewedCopy(dos_name_, copy_->HostFile());  // the stream file's own name opens the copy
  } else {
    CurrentDosState().standard_input_file = copy_->HostFile();
  }
}

StandardInputCopy::~StandardInputCopy() {
  if (!copy_) return;
  copy_->Stop();
  const std::string& file = copy_->HostFile();
  if (!DosSession::Active() || file.empty()) return;
  if (stream_file_) {
    if (ViewedCopyOf(dos_name_) == file) ClearViewedCopy(dos_name_);
  } else if (CurrentDosState().standard_input_file == file) {
    CurrentDosState().standard_input_file.clear();
  }
}

DosError StandardInputCopy::Error() const {
  if (!copy_) return open_error_;
  if (copy_->SetupError() != 0) return copy_->SetupError();
  return copy_->End() == CopyEnd::kWriteError ? copy_->Error() : 0;
}

std::int64_t StandardInputCopy::Copied() const { return copy_ ? copy_->Copied() : 0; }
bool StandardInputCopy::Done() const { return !copy_ || copy_->Done(); }
bool StandardInputCopy::WaitDone(std::chrono::milliseconds wait) {
  return !copy_ || copy_->WaitDone(wait);
}
void StandardInputCopy::Stop() {
  if (copy_) copy_->Stop();
}
bool StandardInputCopy::DiskFull() const {
  return copy_ && copy_->End() == CopyEnd::kDiskFull;
}
const std::string& StandardInputCopy::HostFile() const {
  return copy_ ? copy_->HostFile() : empty_;
}

std::string StandardInputCopy::CutShort() const {
  if (!copy_ || copy_->SetupError() != 0) return {};
  switch (copy_->End()) {
    case CopyEnd::kDiskFull:
    case CopyEnd::kWriteError:
      // A stop before the reserve wrote nothing that failed: the disk's
      // room is what ran out.
      return std::strerror(copy_->WriteErrno() != 0 ? copy_->WriteErrno() : ENOSPC);
    case CopyEnd::kReadError: return std::strerror(source_->ReadErrno());
    case CopyEnd::kTooLarge: return std::strerror(EFBIG);
    default: return {};
  }
}

std::string StandardInputHostFile(const std::string& dos_name) {
  if (!DosSession::Active()) return {};
  const std::string& file = CurrentDosState().standard_input_file;
  if (file.empty() || UpcaseString(dos_name) != kStandardInputName) return {};
  return file;
}

}  // namespace fvx
