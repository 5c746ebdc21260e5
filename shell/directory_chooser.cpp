// The directory chooser over the file-selection layer's directory picker.
//
// F5 shows the file picker through the file chooser, as F3 does, so an
// archive picked there lists its members; the picker opens in the
// directory chosen (on the name pattern alone of a mask that names a
// directory) with its highlight on the list's own first file.
#include "shell/directory_chooser.h"

#include "filesel/directory_picker.h"
#include "filesel/file_chooser.h"
#include "filesel/file_picker.h"
#include "shell/colors.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"

namespace fvx::shell {

bool SetupDirectoryChooser(ShellState& state) {
  state.directory_picker = filesel::SetupDirectoryPicker(PickColors);
  return state.directory_picker != nullptr;
}

std::string PickDirectory(Shell& shell, char drive) {
  return filesel::RunDirectoryPicker(*shell.state.directory_picker, shell, drive);
}

bool ChangeDirectory(Shell& shell) {
  ShellState& state = shell.state;
  SetPath(state.WorkName, PickDirectory(shell, state.CurrentDrive));
  if (state.WorkName.empty()) return false;
  state.PickerItem = 0;
  SetPath(state.CurrentDir, state.WorkName);
  std::string name;
  const bool chosen = state.chooser && state.chooser->ChooseInCurrentDir(PickFileRequest(), name);
  state.FilesToBrowse = static_cast<std::uint16_t>(state.file_picker->MarkedCount());
  if (!chosen) return false;
  SetPath(state.CurrentFile, name);
  return true;
}

}  // namespace fvx::shell
