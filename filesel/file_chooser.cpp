// The file chooser: see file_chooser.h.
//
// The prompt path is the shell's plain file-name prompt: a cancelled
// question gives false and leaves CurrentFile as it was, the same as
// wherever else a file name is asked for.
//
// The picker path gives the file picked. A picked archive (a ZIP by name,
// or another kind by its bytes) goes to its member list instead
// (zip::BrowseArchive: members listed, viewed or
// extracted, and back to the picker until a plain file or Esc). That loop
// ends with the plain file picked in its last picker run, or else the file
// that was current on entry, and that file is the answer either way: a
// member view has taken the Browser down and built it again, so the file
// that was on view before has to be opened anew.
//
// At start-up there is no file before; leaving the loop without a pick
// then gives false, as Esc in the first picker does.
#include "filesel/file_chooser.h"

#include "dos/dos.h"
#include "filesel/dir_path.h"
#include "filesel/file_picker.h"
#include "zip/archive_loop.h"
#include "zip/member_table.h"
#include "zip/other_archive.h"

namespace fvx {

FileChooser::FileChooser(shell::ShellServices& shell, FilePicker& picker)
    : shell_(shell), picker_(picker) {}

FileNameHook FileChooser::Hook() {
  return [this](const FileNameRequest& request, std::string& name) {
    return Choose(request, name);
  };
}

bool FileChooser::RunPicker() {
  shell::SelectionState& s = shell_.Selection();
  const std::string mask = in_current_dir_ ? DirPrefix(s.CurrentDir) + NamePart(s.FileMask)
                                           : PickerMask(s.CurrentDir, s.FileMask);
  in_current_dir_ = false;
  s.WorkName = Cut(picker_.RunFilePicker(mask), kPathNameMax);
  s.PickerItem = picker_.CurrentItem();
  return picker_.LastCommand() == pkSelect;
}

bool FileChooser::ChooseInCurrentDir(const FileNameRequest& request, std::string& name) {
  in_current_dir_ = true;
  const bool chosen = Choose(request, name);
  in_current_dir_ = false;
  return chosen;
}

bool FileChooser::Choose(const FileNameRequest& request, std::string& name) {
  shell::SelectionState& s = shell_.Selection();
  s.ArchiveName.clear();
  if (request.id == prompt_id::kWriteTo || request.id == prompt_id::kNewFile) {
    return shell_.PlainFileNamePrompt(request, name);
  }

  RunPicker();
  if (s.WorkName.empty()) return false;   // Esc, F10, the right button
  if (zip::IsArchiveFile(s.WorkName)) return BrowseFrom(s.WorkName, request, name);
  name = s.WorkName;
  s.PickerItem = 0;   // the next picker starts on the list's own highlight
  return Answer(true, request, name);
}

bool FileChooser::ChooseFromArchive(const std::string& archive, const FileNameRequest& request,
                                    std::string& name) {
  shell::SelectionState& s = shell_.Selection();
  s.ArchiveName.clear();
  const std::size_t slash = archive.rfind('\\');
  if (slash != std::string::npos) {
    // "C:\X.TAR" lies in "C:\", "C:\DIR\X.TAR" in "C:\DIR".
    const bool root = slash > 0 && archive[slash - 1] == ':';
    s.CurrentDir = Cut(archive.substr(0, root ? slash + 1 : slash), kPathNameMax);
    s.CurrentDrive = archive[0];
  }
  // Leaving the list shows the picker on the archive, as when it was picked.
  picker_.StartOn(FullDosPath(archive));
  return BrowseFrom(archive, request, name);
}

bool FileChooser::BrowseFrom(const std::string& archive, const FileNameRequest& request,
                             std::string& name) {
  std::string saved_file = shell_.Selection().CurrentFile;
  const bool picked =
      zip::BrowseArchive(shell_, archive, [this] { return RunPicker(); }, saved_file);
  name = saved_file;
  return Answer(picked, request, name);
}

bool FileChooser::Answer(bool picked, const FileNameRequest& request, std::string& name) {
  shell::SelectionState& s = shell_.Selection();
  // A member view puts the plain prompt in the hook's place; this puts the
  // chooser back.
  if (Browser* browser = shell_.CurrentBrowser()) browser->SetFileNameHook(Hook());
  if (!picked && name.empty()) return false;
  s.CurrentFile = Cut(name, kPathNameMax);
  return shell_.CheckFileName(request, name);
}

}  // namespace fvx
