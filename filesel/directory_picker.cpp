// The directory picker's set-up and its showing.
//
// Reading a tree can take a moment, so the working note "Getting
// directories" stands while the tree is refreshed; a tree already held for
// the drive is not read again and the note only flashes.
//
// The mouse is confined to the picker's window while it runs, and set free
// again when it ends: the pointer must reach the rest of the screen (the
// Browser's scroll bars) afterwards.
#include "filesel/directory_picker.h"

#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx::filesel {

namespace {

constexpr std::uint32_t kPickerWindowOptions =
    wopt::kDefault | wopt::kClearOnShow | wopt::kPickKeys;
constexpr std::int32_t kBarHigh = 2147483647;
constexpr int kSearchHeaderWidth = 12;
// One blank before every line and twelve after it.
constexpr int kLeftFill = 1;
constexpr int kRightFill = 12;

}  // namespace

Rect DirectoryPickerArea() {
  const int shift = CentringShift();
  return Rect{28 + shift, 4, 53 + shift, ScreenRows() - 3};
}

std::unique_ptr<DirTree> SetupDirectoryPicker(const ColorSet& pick_colors) {
  std::unique_ptr<DirTree> picker = DirTree::CreateDirTree(
      DirectoryPickerArea(), pick_colors, kPickerWindowOptions, kDirectoryPickerMemory);
  if (!picker) return nullptr;
  picker->SetPlacement(DirectoryPickerArea);
  picker->AddFrameScrollBar(BarSide::kRight, 0, kBarHigh);
  picker->SetFrameChars(kSingleLineFrame);
  picker->Processor()->AddKeyBinding(pkPickerHelp, keys::F(1));
  picker->TreeOptionsOn(treeopt::kUpperCase | treeopt::kFlagCurrent);
  picker->SetItemFill(kLeftFill, kRightFill);
  // No type-ahead routine: typed characters do nothing and the header
  // stays blank.
  picker->AddSearchHeader(kSearchHeaderWidth, HeaderPos::kBottomLeft);
  return picker;
}

std::string RunDirectoryPicker(DirTree& picker, shell::ShellServices& services, char drive) {
  const bool mouse = services.Selection().MouseEnabled;
  if (mouse) HideMouseSaving();
  services.OpenMessageWindow(kGettingDirectories);
  picker.SetTreeDrive(drive);
  picker.RefreshTree();
  services.CloseMessageWindow();
  if (mouse) {
    RestoreMouse();
    picker.Processor()->EnableMouseCommands();
    const Rect area = DirectoryPickerArea();
    ConfineMouse(area.x1, area.y1, area.x2, area.y2);
  }
  do {
    if (picker.TakeStatus() == 0) picker.RunWindow();
    if (picker.LastCommand() == pkPickerHelp) services.ShowHelp();
  } while (picker.LastCommand() == pkPickerHelp);
  std::string path = picker.ChosenDirectory();
  if (picker.LastCommand() == pkQuit) path.clear();
  if (mouse) {
    RestoreMouse();
    ConfineMouse(1, 1, ScreenCols(), ScreenRows());
  }
  picker.HideWindow();
  return path;
}

}  // namespace fvx::filesel
