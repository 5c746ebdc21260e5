// The memory report disposes of the Browser between the second and the
// third number, so the numbers show how much its page buffers took. Should
// the Browser not come back, there is nothing left to view with: the program
// ends through halt 153, whose exit hook beeps and says why, instead of
// going on without a Browser.
#include "shell/memory_report.h"

#include <string>

#include "browser/browser.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"
#include "dos/dos.h"
#include "toolkit/exit.h"
#include "toolkit/screen.h"

namespace fvx::shell {

namespace {

void WriteLargestFreeBlock(ScreenCol col) {
  WriteAt(std::to_string(LargestFreeBlock()), ScreenRows(), col, kReportAttr);
}

}  // namespace

void MemoryReport(Shell& shell) {
  ShellState& state = shell.state;
  state.browser->CloseFile();
  state.browser->HideWindow();
  WriteLargestFreeBlock(10);
  state.browser.reset();
  WriteLargestFreeBlock(20);
  WaitAnyKey();
  if (!SetupBrowser(shell)) Halt(kHaltNoMemory);
  WriteLargestFreeBlock(30);
  WaitAnyKey();
}

}  // namespace fvx::shell
