// The ZIP loop of the file chooser: an archive picked in the file picker
// shows its member list; a member chosen there is viewed or extracted and
// the list comes back; leaving the list goes back to the file picker, where
// another archive shows its list in turn and anything else ends the loop.
//
//   file picker --archive--> member list --Return--> view --> member list
//                                       --Ctrl-U--> extract --> member list
//                                       --Esc--> file picker --archive--> ...
//
// Archives other than ZIP go through the same loop and list
// (other_archive.h).
//
// The list is read afresh for a newly picked archive and after a showing
// that gave no member, and shown again as it was after a member was used.
#pragma once

#include <functional>
#include <string>

namespace fvx::shell {
class ShellServices;
}  // namespace fvx::shell

namespace fvx::zip {

// One run of the file picker on DirPrefix(CurrentDir) + FileMask, as the
// chooser runs it: it puts the picked path in WorkName ("" when the picker
// was left without one) and the picker's CurrentItem in PickerItem, and
// gives true when the picker's LastCommand is 3 (a file was picked).
using RunPickerOnce = std::function<bool()>;

// Runs the loop for `archive` (a full upper-case DOS path that
// IsArchiveFile accepts: a ZIP by name, or another archive by its bytes) until the file picker ends on something other than an archive.
// `saved_file` is the chooser's SavedFile: it becomes each plain file
// picked in a picker run of the loop and otherwise keeps what it held (the
// CurrentFile at the chooser's entry), so it is the chooser's result name
// either way. Gives true when the last picker run picked a plain file, false
// when it was left without one (Esc, F10, the right mouse button).
// ArchiveName and MemberName are set for each showing; the Browser's
// file-name hook is the plain prompt afterwards if a member was viewed.
bool BrowseArchive(shell::ShellServices& shell, const std::string& archive,
                   const RunPickerOnce& run_picker, std::string& saved_file);

}  // namespace fvx::zip
