// The member list; see member_list.h.
//
// The highlight is the list's own state, so it stays where the user left
// it from one showing to the next (and from one archive to the next); it
// goes back to the first member only when it would lie beyond the count.
#include "zip/member_list.h"

#include "toolkit/screen.h"
#include "zip/member_line.h"

namespace fvx::zip {

namespace {

constexpr int kSearchWidth = 12;
constexpr std::int32_t kBarHigh = 2147483647;

std::string CountHeader(int count) {
  return " " + std::to_string(count) + " files.  ESC = Quit    Return = Browse    Ctrl-U = UNZIP ";
}

}  // namespace

// The item routine captures this, so the list must stay at one address; Create therefore builds it
// on the heap. The rectangle given here is provisional, as ShowMemberList sets the placement
// before each run.
ZipMemberList::ZipMemberList(const ColorSet& colors)
    : PickList(Rect{kMemberListX1, kMemberListY1, kMemberListX2, ScreenRows() - 5}, colors,
               wopt::kClearOnShow | wopt::kPickKeys, kMemberItemWidth, kMemberCapacity,
               [this](int item, int mode, std::uint8_t& item_class, std::string& text) {
                 MemberItemText(item, mode, item_class, text);
               }) {}

// A failure at either check returns nullptr, and the unique_ptr destroys the partly built list.
std::unique_ptr<ZipMemberList> ZipMemberList::Create(const ColorSet& colors) {
  std::unique_ptr<ZipMemberList> list(new ZipMemberList(colors));
  if (!list->table_.Allocate()) return nullptr;
  list->AddSearchHeader(kSearchWidth, HeaderPos::kBottomLeft);
  list->archive_header_ = list->AddFrameHeader("", HeaderPos::kTopCentre);
  list->count_header_ = list->AddFrameHeader("", HeaderPos::kBottomCentre);
  if (PickListCommands().AddKeyBinding(cmdUnzipMember, kCtrlU) != 0) return nullptr;
  list->AddFrameScrollBar(BarSide::kRight, 0, kBarHigh);
  list->SetFrameChars(kSingleLineFrame);
  return list;
}

void ZipMemberList::MemberItemText(int item, int mode, std::uint8_t& item_class,
                                   std::string& text) const {
  item_class = 0;
  // The bound is the table's capacity, not its count. A class query stops here too, with text left
  // untouched.
  if (mode == kModeClass || item < 1 || item > kMemberCapacity) return;
  text = mode == kModeDisplay ? MemberLine(table_[item], item, table_.Method()) : table_[item].Name();
}

const ZipMemberRecord* ZipMemberList::HighlightedRecord() const {
  const int item = CurrentItem();
  // Checked against the count, since the highlight outlives a reload: after a read that lists
  // nothing the count is 0 and this gives nullptr.
  return item >= 1 && item <= table_.Count() ? &table_[item] : nullptr;
}

std::string ZipMemberList::ShowMemberList(const std::string& archive, bool reload,
                                          const MemberReader& reader) {
  // Cleared before the early returns, so an earlier Ctrl-U cannot mark this showing's result for
  // extraction.
  unzip_flag_ = false;
  if (reload) {
    SetHeaderText(archive_header_, " " + archive + " ");
    if ((reader ? reader(table_) : table_.ReadMembers(archive)) == 0) return {};
    SetTypeAhead(true);
  }
  const int count = table_.Count();
  if (count == 0) return {};
  SetHeaderText(count_header_, CountHeader(count));
  // Compared before the new count is set, against the highlight the last showing left: with 7
  // members, a highlight on 20 goes back to 1, one on 5 stays.
  const bool beyond = CurrentItem() > count;
  SetItemCount(count);
  if (beyond) SetCurrentItem(1);
  const int rows = count < kMemberRowsMax ? count : kMemberRowsMax;
  // Five members take rows 5 to 9, forty take 5 to 20. The row count is captured by value because
  // the function may be called after this one returns, and the shift is worked out at each call.
  SetPlacement([rows] {
    const int shift = CentringShift();
    return Rect{kMemberListX1 + shift, kMemberListY1, kMemberListX2 + shift,
                kMemberListY1 + rows - 1};
  });

  RunWindow();
  std::string result;
  // Any other ending command leaves the result empty and the flag false.
  if (LastCommand() == pkSelect || LastCommand() == cmdUnzipMember) {
    result = SelectedItemText();
    unzip_flag_ = LastCommand() == cmdUnzipMember;
  }
  HideWindow();
  return result;
}

}  // namespace fvx::zip
