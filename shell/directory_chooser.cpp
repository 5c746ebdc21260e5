// The directory chooser over the file-selection layer's directory picker.
#include "shell/directory_chooser.h"

#include "filesel/directory_picker.h"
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

}  // namespace fvx::shell
