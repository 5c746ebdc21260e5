// The copy of standard input; see standard_input.h.
#include "dos/standard_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "dos/dos_errors.h"
#include "dos/dos_state.h"

namespace fvx {

namespace {

constexpr int kReadWaitMs = 100;

class Descriptor final : public ByteSource {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}

  SourceRead Read(std::uint8_t* buffer, std::size_t room) override {
    pollfd input{fd_, POLLIN, 0};
    const int ready = poll(&input, 1, kReadWaitMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return {};  // nothing yet
    if (ready < 0) return {0, SourceEnd::kReadError, DosErrorFromErrno(errno, DosOperation::kRead)};
    const ssize_t got = read(fd_, buffer, room);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    if (got < 0) return {0, SourceEnd::kReadError, DosErrorFromErrno(errno, DosOperation::kRead)};
    if (got == 0) return {0, SourceEnd::kEnd, 0};
    return {static_cast<std::size_t>(got), SourceEnd::kNone, 0};
  }

 private:
  int fd_;
};

}  // namespace

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

std::unique_ptr<ByteSource> DescriptorSource(int fd) { return std::make_unique<Descriptor>(fd); }

StandardInputCopy::StandardInputCopy(int fd)
    : copy_(std::make_unique<BackgroundCopy>(DescriptorSource(fd), kStandardInputName,
                                             std::numeric_limits<std::int64_t>::max())) {
  if (copy_->SetupError() == 0) CurrentDosState().standard_input_file = copy_->HostFile();
}

StandardInputCopy::~StandardInputCopy() {
  copy_->Stop();
  if (DosSession::Active() && CurrentDosState().standard_input_file == copy_->HostFile()) {
    CurrentDosState().standard_input_file.clear();
  }
}

DosError StandardInputCopy::Error() const {
  if (copy_->SetupError() != 0) return copy_->SetupError();
  return copy_->End() == CopyEnd::kWriteError ? copy_->Error() : 0;
}

std::string StandardInputHostFile(const std::string& dos_name) {
  if (!DosSession::Active()) return {};
  const std::string& file = CurrentDosState().standard_input_file;
  if (file.empty() || UpcaseString(dos_name) != kStandardInputName) return {};
  return file;
}

}  // namespace fvx
