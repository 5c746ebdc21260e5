// The directory list's run step and its moves between directories.
//
// One RunWindow of the list is a loop: refresh (reading the directory when
// a move asked for it), run the pick list, and when the user chose a drive
// entry or a directory, list that and run again. So the window's lines,
// mask header and highlight change in place and the caller only ever sees
// a file chosen, or the command that left. A move loses the marks, since
// the next reading clears them.
#include "filesel/dir_list.h"
#include "filesel/dir_path.h"

namespace fvx {

void DirectoryList::Run() {
  for (;;) {
    LoadList();
    if (Status() == 0) PickList::Run();
    if (Status() != 0) return;
    // Nothing ran (an empty list): the command stays the 5 set before it.
    if (LastCommand() == cmdError) return;
    chosen_ = CurrentItem();
    if (LastCommand() != pkSelect || chosen_ < 1 || chosen_ > count_) return;
    const DirEntry& entry = Entry(chosen_);
    if (entry.IsDrive() && (options_ & dlopt::kDrives) != 0) {
      ChangeListDrive(entry.Name().empty() ? 'C' : entry.Name()[0]);
    } else if (entry.HasDirectoryBit()) {
      EnterDirectory(entry.Name());
    } else {
      return;
    }
    SetLastCommand(cmdError);   // as RunWindow leaves it before a run
  }
}

// ".." leaves the directory ending in "..\" until the next reading, whose
// NormalizeMask resolves it, so the list shows the real parent. Nothing is
// cut here: a listed directory's path fits (the reading leaves out any
// other), and ".." only adds three characters until it is resolved.
void DirectoryList::EnterDirectory(std::string_view name) {
  directory_ = DirPrefix(UpcaseString(directory_ + std::string(name)));
  mask_ = directory_ + NamePart(mask_);
  MarkForReread();
}

// The drive's own current directory is listed; no drive's current
// directory changes.
void DirectoryList::ChangeListDrive(char letter) {
  directory_ = Cut(FullDirectory(std::string{letter, ':'}), kListDirectoryMax);
  mask_ = Cut(directory_ + NamePart(mask_), kMaskMax);
  MarkForReread();
}

void DirectoryList::UpdateContents() {
  if (count_ == 0 || block_ == nullptr) {
    PickList::UpdateContents();
    return;
  }
  if ((options_ & dlopt::kUpdating) != 0) return;
  options_ |= dlopt::kUpdating;
  RefreshList(true);
  if (Status() == 0) PickList::UpdateContents();
  options_ &= static_cast<std::uint16_t>(~dlopt::kUpdating);
}

}  // namespace fvx
