// A watch on a file that is being followed: tells when it may have grown
// or been replaced under its name (log rotation).
//
// Where the host has inotify, the file and its directory are watched and
// Check() reads the events that came (no system call of its own when none
// came but the read of an empty queue); otherwise every 200 ms, and as a
// net for file systems whose changes inotify does not see (network mounts)
// every second, Check() says "look" and the caller reads the size. The
// watch holds descriptors only while it exists: it is made when following
// starts and goes when it stops, so a view that does not follow costs
// nothing.
#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

namespace fvx {

class FileWatch {
 public:
  enum class Seen {
    kNothing,   // no sign of change
    kChanged,   // the file may have grown or shrunk: read its size
    kReplaced,  // the name now leads to another file, or to none
  };

  // Watches `host_path` as it is now. Pre: the path names the file open
  // for viewing.
  explicit FileWatch(const std::string& host_path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Whether inotify watches the file (tests, and the fallback's period).
  bool Notified() const { return inotify_ >= 0; }
  // What happened since the last call; `now` is a monotonic time.
  Seen Check(std::chrono::milliseconds now);
  // The name leads to a file with bytes in it again (a replaced file can
  // be opened once it is not empty).
  bool NameHasBytes() const;

 private:
  bool NameLeadsElsewhere() const;

  std::string path_;
  std::chrono::milliseconds fallback_;
  std::chrono::milliseconds last_look_{0};
  int inotify_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool replaced_ = false;
};

}  // namespace fvx
