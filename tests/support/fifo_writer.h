// A writer on a FIFO for the length of a scope: a thread that waits (up to
// five seconds) for the program under test to open the FIFO for reading,
// then after `delay` writes `text` and closes it. It never blocks the test
// for good: with no reader it gives up, and the test sees nothing came.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace fvx::test {

class FifoWriter {
 public:
  FifoWriter(std::string path, std::string text,
             std::chrono::milliseconds delay = std::chrono::milliseconds(0))
      : thread_([path = std::move(path), text = std::move(text), delay] {
          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          int fd = -1;
          // Without a reader a non-blocking open fails with ENXIO.
          while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
                 errno == ENXIO && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          if (fd < 0) return;
          std::this_thread::sleep_for(delay);
          fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
          (void)!write(fd, text.data(), text.size());
          close(fd);
        }) {}
  ~FifoWriter() { Join(); }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace fvx::test
