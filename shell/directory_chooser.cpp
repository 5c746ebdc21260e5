// The directory chooser over the file-selection layer's directory picker.
//
// F5 goes straight to the file picker rather than through the file
// chooser: the directory is what the user asked to change, and the picker
// opens there with its highlight on the list's own first file.
#include "shell/directory_chooser.h"

#include "filesel/directory_picker.h"
#include "filesel/file_picker.h"
#include "shell/colors.h"
#include "shell/shell.h"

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
  FilePicker& picker = *state.file_picker;
  SetPath(state.WorkName, picker.RunFilePicker(DirPrefix(state.CurrentDir) + state.FileMask));
  state.FilesToBrowse = static_cast<std::uint16_t>(picker.MarkedCount());
  if (state.WorkName.empty()) return false;
  SetPath(state.CurrentFile, state.WorkName);
  return true;
}

}  // namespace fvx::shell
