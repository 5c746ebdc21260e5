// "New file: ": browse another file by name in the same window.
//
// The name is checked before the open so that a mistyped name is only news
// ("File not found", cleared) and the current file stays in view. An open
// that still fails has already closed the current file, so there is nothing
// left to show: the command is abandoned through the recovery scope and the
// run ends with cmdError, the open's status standing for the shell.
#include "browser/browser_state.h"

namespace fvx {

namespace {
}

void Browser::OpenOtherFile() {
  std::string name = Cut(FileName(), kPathNameMax);
  if (!AskFileName({.id = prompt_id::kNewFile, .prompt = "New file: ", .must_exist = true},
                   name)) {
    return;
  }
  if (name.empty() || UpcaseString(name) == FileName()) return;
  if (!FileExists(name)) {
    ReportError(status::kFileNotFound);
    return;
  }
  OpenFile(name);
  if (Status() != 0) {
    if (st_->recovery_depth > 0) throw CommandAbandoned{Status()};
    return;
  }
  UpdateStatus();
  UpdateContents();
}

}  // namespace fvx
