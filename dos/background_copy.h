// A background copy: a thread that drains a ByteSource into a private
// temporary file, so that data which arrives while it is viewed (a
// compressed file's unpacked bytes, an archive member, standard input)
// becomes a file the Browser can read by pages, backwards as well as
// forwards.
//
// The file lies alone in a directory of the user's (mode 0700, under
// TMPDIR or /tmp); both go when the copy is destroyed. What the thread has
// written is published as Copied(): every byte below it is in the file and
// may be read while the copy goes on. Once Done(), End() says why it
// stopped; the bytes copied up to then stay.
//
// Bounded: the copy stops at `largest` bytes (the largest file the viewer
// shows) and before the file system's reserve (free_space.h), so an
// endless or exploding source cannot fill the disk.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "dos/byte_source.h"
#include "dos/dos_types.h"

namespace fvx {

enum class CopyEnd {
  kRunning,    // not done yet
  kComplete,   // the source came to its end
  kStopped,    // Stop() was asked for
  kDamaged,    // the source's data broke off
  kReadError,  // the source could not be read
  kDiskFull,   // the file system's room ran out (or a write failed for it)
  kTooLarge,   // `largest` bytes were copied
  kWriteError, // another failure to write the file
};

class BackgroundCopy {
 public:
  // Makes the directory and the file `file_name` in it and starts the
  // thread. When they cannot be made, SetupError() is the DOS error, the
  // copy is Done() with nothing copied, and HostFile() may be empty.
  BackgroundCopy(std::unique_ptr<ByteSource> source, const std::string& file_name,
                 std::int64_t largest);
  ~BackgroundCopy();  // stops the thread, removes the file and directory
  BackgroundCopy(const BackgroundCopy&) = delete;
  BackgroundCopy& operator=(const BackgroundCopy&) = delete;

  DosError SetupError() const { return setup_error_; }
  const std::string& HostFile() const { return file_; }

  std::int64_t Copied() const { return copied_.load(std::memory_order_acquire); }
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Waits until the copy is done or `wait` has passed; gives Done().
  bool WaitDone(std::chrono::milliseconds wait);
  // Asks the thread to stop after its current chunk and waits for it.
  void Stop();

  // Valid once Done(); kRunning before.
  CopyEnd End() const { return Done() ? end_ : CopyEnd::kRunning; }
  // The DOS error behind kReadError, kWriteError or kDiskFull; 0 otherwise.
  DosError Error() const { return Done() ? error_ : 0; }
  // The host's errno of the write that failed (kWriteError, kDiskFull), or
  // 0: its own words say why ("File too large").
  int WriteErrno() const { return Done() ? write_errno_ : 0; }

 private:
  void Run();
  void Finish(CopyEnd end, DosError error);

  std::unique_ptr<ByteSource> source_;
  std::int64_t largest_;
  std::string dir_;
  std::string file_;
  int fd_ = -1;
  DosError setup_error_ = 0;

  std::atomic<std::int64_t> copied_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> stop_{false};
  CopyEnd end_ = CopyEnd::kRunning;  // written before done_ is set
  DosError error_ = 0;
  int write_errno_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::thread thread_;
};

// Writes all of `count` bytes to `fd`; the errno of a failure (ENOSPC
// for a write that takes nothing), else 0.
int WriteAll(int fd, const void* bytes, std::size_t count);

}  // namespace fvx
