// The background copy; see background_copy.h.
//
// The thread is the only writer of the file and of the progress fields;
// the owner reads Copied() and Done() at any time and End() only once
// Done() is seen (the release store of done_ publishes end_ and error_).
// Room on the file system is asked for before each chunk, so the copy
// stops short of the reserve rather than at the first failing write.
#include "dos/background_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "dos/dos_errors.h"
#include "dos/dos.h"
#include "dos/free_space.h"

namespace fvx {

namespace {

constexpr std::size_t kChunk = 1024 * 1024;

std::string TemporaryRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

}  // namespace

int WriteAll(int fd, const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

BackgroundCopy::BackgroundCopy(std::unique_ptr<ByteSource> source, const std::string& file_name,
                               std::int64_t largest)
    : source_(std::move(source)), largest_(largest) {
  std::string pattern = TemporaryRoot() + "/fvx-copy-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    setup_error_ = DosErrorFromErrno(errno, DosOperation::kCreate);
  } else {
    dir_ = name.data();
    file_ = dir_ + "/" + file_name;
    fd_ = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) setup_error_ = DosErrorFromErrno(errno, DosOperation::kCreate);
  }
  if (setup_error_ != 0 || !source_) {
    Finish(CopyEnd::kWriteError, setup_error_);
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

BackgroundCopy::~BackgroundCopy() {
  Stop();
  if (fd_ >= 0) close(fd_);
  if (!file_.empty()) unlink(file_.c_str());
  if (!dir_.empty()) rmdir(dir_.c_str());
}

bool BackgroundCopy::WaitDone(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, wait, [this] { return Done(); });
}

void BackgroundCopy::Stop() {
  stop_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

void BackgroundCopy::Finish(CopyEnd end, DosError error) {
  std::lock_guard lock(mutex_);
  end_ = end;
  error_ = error;
  done_.store(true, std::memory_order_release);
  finished_.notify_all();
}

void BackgroundCopy::Run() {
  std::vector<std::uint8_t> buffer(kChunk);
  std::int64_t copied = 0;
  for (;;) {
    if (stop_.load(std::memory_order_acquire)) return Finish(CopyEnd::kStopped, 0);
    const std::int64_t room = std::min(RoomToWrite(dir_), largest_ - copied);
    if (room <= 0) {
      return Finish(copied >= largest_ ? CopyEnd::kTooLarge : CopyEnd::kDiskFull,
                    copied >= largest_ ? 0 : doserr::kDiskFull);
    }
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(room, kChunk));
    const SourceRead read = source_->Read(buffer.data(), want);
    if (read.got > 0) {
      if (const int failure = WriteAll(fd_, buffer.data(), read.got); failure != 0) {
        // A write cut short by a full disk or a file-size limit keeps what
        // went out before it.
        copied = lseek(fd_, 0, SEEK_CUR);
        copied_.store(std::max<std::int64_t>(copied, 0), std::memory_order_release);
        write_errno_ = failure;
        const bool full = failure == ENOSPC || failure == EFBIG || failure == EDQUOT;
        return Finish(full ? CopyEnd::kDiskFull : CopyEnd::kWriteError,
                      full ? doserr::kDiskFull : DosErrorFromErrno(failure, DosOperation::kWrite));
      }
      copied += static_cast<std::int64_t>(read.got);
      copied_.store(copied, std::memory_order_release);
    }
    switch (read.end) {
      case SourceEnd::kNone: break;
      case SourceEnd::kEnd: return Finish(CopyEnd::kComplete, 0);
      case SourceEnd::kDamaged: return Finish(CopyEnd::kDamaged, 0);
      case SourceEnd::kReadError: return Finish(CopyEnd::kReadError, read.error);
    }
  }
}

}  // namespace fvx
