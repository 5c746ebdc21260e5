// The file chooser: the one routine that asks the user for a file to view.
//
// The shell calls it at start-up and for F3 and F6, and it is the Browser's
// file-name hook, so the Browser's own questions pass through it too. For
// those ("File to write to: ", "New file: ") it asks on the bottom row; for
// every other question it shows the file picker, and an archive picked
// there shows its member list, from which members are viewed or extracted
// until the user goes back to the picker. A name it gives back has passed
// the checks the question asks for (it exists, or may be overwritten).
#pragma once

#include <string>

#include "browser/browser.h"
#include "services/shell_services.h"

namespace fvx {

class FilePicker;

class FileChooser {
 public:
  FileChooser(shell::ShellServices& shell, FilePicker& picker);

  // `name` gets the answer; true when it may be used. The picker path sets
  // CurrentFile to the file picked and PickerItem to where the picker ended
  // (0 after a file was picked, so the next picker starts on the list's own
  // highlight); Esc and F10 in the picker give false and change neither
  // (F10 leaves FilesToBrowse set). After a member list the answer is the
  // plain file picked in the picker that followed it, or else CurrentFile
  // as it was on entry (false when there was none), and PickerItem stays
  // where that picker ended. The prompt path changes neither.
  bool Choose(const FileNameRequest& request, std::string& name);
  // Choose, its first picker in CurrentDir on FileMask's name pattern even
  // when the mask names a directory of its own: the directory the user
  // has just chosen (F5) is where the picker opens.
  bool ChooseInCurrentDir(const FileNameRequest& request, std::string& name);

  // An archive named on the command line: its member list straight away,
  // as if it had been picked in the file picker on its own directory
  // (which becomes CurrentDir, so Esc in the list shows the picker there).
  // The answer is as Choose gives it after a member list.
  bool ChooseFromArchive(const std::string& archive, const FileNameRequest& request,
                         std::string& name);

  // Choose as the Browser's file-name hook.
  FileNameHook Hook();

 private:
  // One picker run on FileMask in CurrentDir (PickerMask) into WorkName, its
  // end in PickerItem; true when it ended with a pick.
  bool RunPicker();
  // The archive loop from `archive`; its answer as Choose gives it.
  bool BrowseFrom(const std::string& archive, const FileNameRequest& request, std::string& name);
  // The end of every choice: the chooser back as the Browser's hook, and
  // CurrentFile and the checks for the name chosen (`picked`: the last
  // picker run picked it).
  bool Answer(bool picked, const FileNameRequest& request, std::string& name);

  shell::ShellServices& shell_;
  FilePicker& picker_;
  bool in_current_dir_ = false;   // the next picker run ignores the mask's directory
};

}  // namespace fvx
