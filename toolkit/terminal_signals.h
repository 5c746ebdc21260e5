// The signals a full-screen program on a terminal has to answer, for the
// terminal console.
//
// Every signal whose default would end the program, or stop it, is caught,
// because the default leaves the terminal in raw mode without echo:
//
// - Ending signals sent from outside (TERM, HUP, INT, QUIT, USR1, USR2,
//   ALRM, VTALRM, PROF, XCPU, IO, PWR, STKFLT and the real-time signals)
//   only set a flag. The console reads it at its next wait, delay or poll
//   and ends the program through its exit chain, which gives the terminal
//   back in the usual way; the exit status is then 0.
// - Crashes (SEGV, BUS, FPE, ILL, ABRT, SYS, TRAP) cannot wait for that:
//   the program's state is not to be trusted. The handler writes bytes
//   prepared in advance that switch the terminal's modes off and puts the
//   terminal settings of before the start back, with write() and
//   tcsetattr() alone (both safe inside a signal handler), then dies of the
//   same signal so the crash is not hidden.
// - An outside SIGTSTP (Ctrl-Z is a key in raw mode, so only `kill -TSTP`
//   sends one) sets a flag; the console gives the terminal back, stops, and
//   after SIGCONT takes the terminal again and repaints. A SIGCONT after a
//   stop the program did not ask for (SIGSTOP) also sets a flag, and the
//   console takes the terminal again and repaints.
// - SIGPIPE and SIGXFSZ are ignored, so a write to a closed pipe or past
//   the file-size limit fails with its error instead of ending the program.
//
// SIGWINCH stays with ncurses, which turns it into KEY_RESIZE.
#pragma once

#include <string>

namespace fvx {

class TerminalSignals {
 public:
  // Installs every handler; `terminal_fd` is the terminal the crash handler
  // restores. Pre: one instance at a time.
  explicit TerminalSignals(int terminal_fd);
  // Puts every disposition back as it was.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // What a crash writes to the terminal before it puts the saved settings
  // back: the sequences that leave the modes the console turned on. Set
  // (and replaced) while no crash can read it: the handler reads a copy
  // taken here, never the string.
  void SetCrashRestore(const std::string& bytes);
  // Whether the console holds the terminal now: a crash while it does not
  // (a child program runs, or the program is ending) leaves it alone.
  static void SetTerminalTaken(bool taken);
  // The terminal settings to put back on a crash (read from the terminal
  // now, before the console changes them).
  void SaveTerminalSettings();

  // The ending signal that arrived, once (0: none).
  static int TakeHaltSignal();
  // An outside SIGTSTP arrived (once).
  static bool TakeStopRequest();
  // A SIGCONT arrived (once).
  static bool TakeContinued();
  // Stop the process as SIGTSTP's default would; returns once it is
  // continued. The caller has given the terminal back.
  static void StopNow();
};

}  // namespace fvx
