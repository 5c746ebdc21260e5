// The terminal the console runs on, as a file descriptor.
//
// Keys come from the terminal itself, never from a redirected standard
// input (which may be a file to view): the controlling terminal
// (/dev/tty), or, for a program without one (started under setsid with its
// descriptors on a terminal), the terminal that standard input, output or
// error is. The screen goes to the same terminal.
//
// A terminal that hangs up or ends (its other side closed) reads as
// readable for ever with nothing to read; WaitForInput tells that apart
// from input, so the console can end the program as a hang-up does
// instead of spinning.
#pragma once

#include <chrono>
#include <string_view>

namespace fvx {

class TerminalDevice {
 public:
  // Opens the terminal; Valid() is false when there is none.
  TerminalDevice();
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  enum class Input { kReady, kNone, kHungUp };
  // Wait up to `wait` for input. kNone also after a signal cut the wait
  // short.
  Input WaitForInput(std::chrono::milliseconds wait);

  // Write straight to the terminal, past every buffer.
  void WriteRaw(std::string_view bytes) const;

 private:
  int fd_ = -1;
};

}  // namespace fvx
