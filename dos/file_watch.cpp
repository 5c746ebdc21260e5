// The watch of a followed file; see file_watch.h.
//
// The file itself is watched for writes, truncation and its own rename or
// removal; its directory for a new file coming in under the name (the
// "create" half of a rename-and-create rotation). Both watches feed one
// non-blocking inotify descriptor, drained by each Check.
#include "dos/file_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace fvx {

namespace {

constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr std::uint32_t kDirectoryEvents = IN_CREATE | IN_MOVED_TO;
constexpr std::chrono::milliseconds kPlainLook{200};
constexpr std::chrono::milliseconds kNotifiedLook{1000};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileWatch::FileWatch(const std::string& host_path) : path_(host_path) {
  fallback_ = kPlainLook;
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  if (inotify_add_watch(inotify_, path_.c_str(), kFileEvents) < 0) {
    close(inotify_);
    inotify_ = -1;
    return;
  }
  // Without the directory's watch a rotation is still found by the look
  // every fallback period.
  inotify_add_watch(inotify_, DirectoryOf(path_).c_str(), kDirectoryEvents);
  fallback_ = kNotifiedLook;
}

FileWatch::~FileWatch() {
  if (inotify_ >= 0) close(inotify_);
}

bool FileWatch::NameLeadsElsewhere() const {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0) return true;
  return st.st_dev != dev_ || st.st_ino != ino_;
}

bool FileWatch::NameHasBytes() const {
  struct stat st {};
  return stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

FileWatch::Seen FileWatch::Check(std::chrono::milliseconds now) {
  bool events = false;
  if (inotify_ >= 0) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = read(inotify_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      events = true;
    }
  }
  const bool look = now - last_look_ >= fallback_;
  if (!events && !look) return Seen::kNothing;
  last_look_ = now;
  if (!replaced_ && NameLeadsElsewhere()) replaced_ = true;
  return replaced_ ? Seen::kReplaced : Seen::kChanged;
}

}  // namespace fvx
