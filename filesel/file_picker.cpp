// The file picker: set-up and one showing.
//
// A showing reads the directory afresh (SetMask), then runs the list until
// a command that ends it. Help, a new sort order, the mask reset and Ctrl-L
// run it again in place; the highlight starts each run on PickerItem, so
// after help the user is back where they were, while a new reading places
// the highlight on the first file itself.
//
// A directory with more entries than the list holds shows the first ones
// and says so once per reading ("Too many files: the first 608 are listed;
// F4 narrows the mask"), waiting for a key.
//
// A listing with no entries at all (a root with nothing matching and no
// other drive) cannot run: the pick list reports it and hands back no
// command. That ends the showing as Esc does, where running it again would
// never end.
#include "filesel/file_picker.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx {

namespace {

constexpr std::uint8_t kSearchAll = dosattr::kAny;   // every file, and directories
constexpr Attr kPickerAttr = 0x07;
constexpr int kSearchHeaderWidth = 12;
// The window's text columns at 80 columns (20 to 60), and the column of
// host names a wider screen adds: at most kHostColumnMax, none narrower
// than kHostColumnMin.
constexpr int kPickerWidth = 41;
constexpr int kHostColumnMin = 8;
constexpr int kHostColumnMax = 32;

int HostColumnWidth() {
  const int width = std::min(ScreenCols() - kMinScreenCols - 1, kHostColumnMax);
  return width >= kHostColumnMin ? width : 0;
}

// What follows a message on the bottom row, and its first words.
constexpr char kMessageSuffix[] = ".  Press any key to continue...";
constexpr char kShortMessageSuffix[] = ".  Press any key";

struct PickerBinding {
  KeyCode key;
  CommandCode command;
};

// The picker's keys, added in this order to the shared processor. A key
// with a character is stored by its character alone, so the keypad "*"
// and the "*" key are one key and the second binding gives both 210.
constexpr PickerBinding kBindingsBeforeMarks[] = {
    {keys::kKeypadStar, fpMaskResetKeypad},  // keypad "*"
};
constexpr PickerBinding kBindingsAfterMarks[] = {
    {0x092A, fpMaskReset},              // "*"
    {keys::F(1), fpHelp},               // F1 (was the pick list's help)
    {keys::F(2), fpSortName},           // F2
    {keys::F(3), fpSortSize},           // F3
    {keys::F(4), fpSortDate},           // F4
    {0x260C, fpCtrlL},                  // Ctrl-L
    {keys::F(10), fpBrowseMarked},      // F10
    {keys::kMouseRight, fpCancel},      // right button (was Esc)
    {keys::kMouseBoth, pkSelect},    // both buttons (were help)
};

SortOrder OrderOf(std::uint8_t current_sort) {
  return current_sort <= static_cast<std::uint8_t>(SortOrder::kByDate)
             ? static_cast<SortOrder>(current_sort)
             : SortOrder::kByName;
}

}  // namespace

FilePicker::FilePicker(shell::ShellServices& shell, Rect text_area, const ColorSet& colors)
    : DirectoryList(text_area, colors, wopt::kDefault | wopt::kClearOnShow | wopt::kPickKeys),
      shell_(shell) {}

std::unique_ptr<FilePicker> FilePicker::SetupFilePicker(shell::ShellServices& shell,
                                                        const ColorSet& colors) {
  const Rect area{20, 4, 60, ScreenRows() - 3};
  std::unique_ptr<FilePicker> picker(new FilePicker(shell, area, colors));
  if (!picker->AllocateList(kMemorySize)) return nullptr;
  // Wider than 80 columns, the window grows to the right by a column of
  // host names (and one blank before it) and stands centred.
  picker->SetPlacement([] {
    const int host = HostColumnWidth();
    const int extra = host > 0 ? host + 1 : 0;
    const int x1 = 20 + (ScreenCols() - kMinScreenCols - extra) / 2;
    return Rect{x1, 4, x1 + kPickerWidth + extra - 1, ScreenRows() - 3};
  });
  FilePicker* const list = picker.get();
  picker->SetAside([list](int item) { return list->HostNameOf(item); });
  picker->Configure();
  return picker;
}

std::string FilePicker::HostNameOf(int n) const {
  if (n < 1 || n > Count() || Entry(n).IsDrive() || Entry(n).Name() == "..") return {};
  const std::string host = HostPath(EntryPath(n));
  return host.substr(host.rfind('/') + 1);
}

void FilePicker::Configure() {
  CommandProcessor& keys = PickListCommands();
  for (const PickerBinding& b : kBindingsBeforeMarks) keys.AddKeyBinding(b.command, b.key);
  SetMarkTexts(kMarkPrefix, kMarkSuffix);
  for (const PickerBinding& b : kBindingsAfterMarks) keys.AddKeyBinding(b.command, b.key);
  SetFrameChars(kSingleLineFrame);
  AddFrameScrollBar(BarSide::kRight, 0, std::numeric_limits<std::int32_t>::max());
  SetItemFill(0, 0);
  AddSearchHeader(kSearchHeaderWidth, HeaderPos::kBottomLeft);
  SetListOptions(dlopt::kUpperDirs | dlopt::kUpperFiles | dlopt::kDrives);
  SetDriveMarkers("", ":");
  SetMaskHeader(true, 1, 30, HeaderPos::kTopCentre);
  SetSortRoutine(OrderOf(shell_.Selection().CurrentSort));
  SetFullFormat("<dir>", "mm/dd/yy", "hh:mmt");
  SetErrorHandler([this](int unit, StatusCode& code, const std::string& message) {
    ReportToUser(unit, code, message);
  });
}

std::string FilePicker::TooManyFilesText(int capacity) {
  return "Too many files: the first " + std::to_string(capacity) +
         " are listed; F4 narrows the mask";
}

// A cut listing is said on the bottom row as every message is, beep and
// key wait included, and the row (a status line under the picker, or
// blank) is put back afterwards; every other status of the list only
// sounds the toolkit's tone. At 80 columns the message leaves room for
// ".  Press any key" only, so the suffix stops there when the whole one
// does not fit.
void FilePicker::ReportToUser(int unit, StatusCode& code, const std::string& message) {
  if (code != kStatusTooManyFiles) {
    DefaultErrorHandler(unit, code, message);
    return;
  }
  const ScreenRow row = ScreenRows();
  const Rect bottom{1, row, ScreenCols(), row};
  const std::vector<Cell> saved = SaveRect(bottom);
  shell_.ClearRow(row);
  const std::string text = " " + TooManyFilesText(Capacity());
  const std::string suffix = text.size() + std::strlen(kMessageSuffix) <= static_cast<std::size_t>(ScreenCols())
                                 ? kMessageSuffix
                                 : kShortMessageSuffix;
  WriteAt(text + suffix, row, 1, AttrAt(row, 1));
  shell_.HighBeep();
  shell_.WaitAnyKey();
  RestoreRect(bottom, saved);
}

std::string FilePicker::RunFilePicker(const std::string& mask) {
  shell::SelectionState& s = shell_.Selection();
  const Attr saved_attr = CurrentAttr();
  SetCurrentAttr(kPickerAttr);
  SetMask(mask, kSearchAll);
  std::string result;
  if (s.MouseEnabled) {
    HideMouseSaving();
    PickListCommands().EnableMouseCommands();
  }
  SetTypeAhead(true);
  shell_.OpenMessageWindow(kGettingFiles);
  LoadList();
  if (!start_on_.empty()) {
    for (int n = 1; n <= Count(); ++n) {
      if (EntryPath(n) == start_on_) s.PickerItem = n;
    }
    start_on_.clear();
  }
  shell_.CloseMessageWindow();
  if (s.MouseEnabled) RestoreMouse();

  bool browse_marked = false;
  for (bool done = false; !done;) {
    SetCurrentItem(s.PickerItem);
    RunWindow();
    CommandCode command = LastCommand();
    if (command == cmdError && (Count() == 0 || Status() != 0)) command = pkQuit;
    switch (command) {
      case fpHelp:
        shell_.ShowHelp();
        break;
      case fpMaskResetKeypad:
      case fpMaskReset:
        SetMask(s.FileMask, kSearchAll);
        break;
      case fpSortName:
      case fpSortSize:
      case fpSortDate: {
        const auto order = static_cast<SortOrder>(command - fpSortName);
        s.CurrentSort = static_cast<std::uint8_t>(order);
        SetSortRoutine(order);
        MarkForReread();
        break;
      }
      case pkSelect:
        result = ChosenPath();
        s.CurrentFileSize = ChosenEntry().Size();
        done = true;
        break;
      case fpBrowseMarked:
        browse_marked = true;
        done = true;
        break;
      case fpCancel:
      case pkQuit:
        done = true;
        break;
      default:   // Ctrl-L and anything else: the picker shows again
        break;
    }
  }
  if (!Directory().empty()) {   // empty only when nothing could be read
    s.CurrentDrive = Directory()[0];
    s.CurrentDir = Cut(ListDirectory(), kPathNameMax);
  }
  s.FilesToBrowse = static_cast<std::uint16_t>(browse_marked ? MarkedCount() : 0);
  HideWindow();
  if (s.MouseEnabled) RestoreMouse();
  SetCurrentAttr(saved_attr);
  return result;
}

}  // namespace fvx
