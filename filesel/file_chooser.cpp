// The file chooser: see file_chooser.h.
//
// The prompt path is the shell's plain file-name prompt: a cancelled
// question gives false and leaves CurrentFile as it was, the same as
// wherever else a file name is asked for.
//
// The picker path gives the file picked. A picked ZIP archive is where the
// member list comes in (the archive's members listed, viewed or extracted,
// and back to the picker until a plain file or Esc); until the member list
// exists, an archive is viewed as a plain file.
#include "filesel/file_chooser.h"

#include "filesel/file_picker.h"

namespace fvx {

FileChooser::FileChooser(shell::ShellServices& shell, FilePicker& picker)
    : shell_(shell), picker_(picker) {}

FileNameHook FileChooser::Hook() {
  return [this](const FileNameRequest& request, std::string& name) {
    return Choose(request, name);
  };
}

bool FileChooser::Choose(const FileNameRequest& request, std::string& name) {
  shell::SelectionState& s = shell_.Selection();
  s.ArchiveName.clear();
  if (request.id == prompt_id::kWriteTo || request.id == prompt_id::kNewFile) {
    return shell_.PlainFileNamePrompt(request, name);
  }

  s.WorkName = Cut(picker_.RunFilePicker(DirPrefix(s.CurrentDir) + s.FileMask), kPathNameMax);
  s.PickerItem = picker_.CurrentItem();
  if (s.WorkName.empty()) return false;   // Esc, F10, the right button
  // Here a picked ZIP archive goes to its member list: that loop ends with
  // the plain file picked in the picker after it, or else the file that
  // was current on entry, and leaves PickerItem where the last picker
  // ended. Until the member list exists, an archive is viewed as a plain
  // file, picked directly.
  name = s.WorkName;
  s.PickerItem = 0;   // the next picker starts on the list's own highlight

  // A member view puts the plain prompt in the hook's place; this puts the
  // chooser back.
  if (Browser* browser = shell_.CurrentBrowser()) browser->SetFileNameHook(Hook());
  s.CurrentFile = Cut(name, kPathNameMax);
  return shell_.CheckFileName(request, name);
}

}  // namespace fvx
