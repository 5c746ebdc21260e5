// The directory picker: the drive's directory tree in a window in the middle
// of the screen, from which the user picks the directory to go to.
//
// It is the program's one DirTree, built at start-up and kept for the whole
// run, so the tree of a drive is read once and the picker reopens on the
// directory last highlighted. It runs on the pick lists' shared command
// processor, where the file picker's and the member list's bindings act
// too: every binding that ends a pick list gives the highlighted directory,
// except Esc, which gives none; the help command shows help and the picker
// comes back.
#pragma once

#include <memory>
#include <string>

#include "filesel/dir_tree.h"
#include "services/shell_services.h"
#include "toolkit/types.h"

namespace fvx::filesel {

// The pickers' help command (F1 and, through the member list's binding,
// Ctrl-U): the run ends, help shows, and the picker runs again.
inline constexpr CommandCode pkPickerHelp = 201;

inline constexpr char kGettingDirectories[] = "Getting directories";
inline constexpr std::size_t kDirectoryPickerMemory = 3990;   // 210 entries

// The picker's text area: columns 28 to 53, rows 4 to ScreenRows - 3.
Rect DirectoryPickerArea();

// SetupDirectoryPicker: the tree in `pick_colors` with its frame, scroll bar,
// search header and fill, F1 bound to pkPickerHelp. nullptr when memory does not
// suffice.
std::unique_ptr<DirTree> SetupDirectoryPicker(const ColorSet& pick_colors);

// RunDirectoryPicker: shows the tree of `drive` and gives the directory the
// user picked ("C:\DOCS", or "C:\" for a root), or empty for Esc and for a
// drive that has no tree.
std::string RunDirectoryPicker(DirTree& picker, shell::ShellServices& services, char drive);

}  // namespace fvx::filesel
