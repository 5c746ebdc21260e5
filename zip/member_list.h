// The ZipMemberList: the pick list of an archive's members.
//
// Built once at start-up and reused for every archive; the archive read
// last stays loaded between showings, so the list can come back after a
// member was viewed without reading the archive again. It runs with the
// pick lists' shared command processor, which gets one binding of its own
// here: Ctrl-U, command 201, which ends the list with the member to be
// extracted rather than viewed.
//
// Frame: the archive's name at the top centre, the count and the keys at
// the bottom centre, the type-ahead text at the bottom left. At most 16
// members show at once; the text area shrinks to fit fewer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/pick_list.h"
#include "zip/member_table.h"

namespace fvx::zip {

inline constexpr CommandCode cmdUnzipMember = 201;  // Ctrl-U
inline constexpr char kUnreadableArchive[] = "Unable to read archive";
inline constexpr KeyCode kCtrlU = 0x1615;
inline constexpr int kMemberItemWidth = 64;
inline constexpr int kMemberRowsMax = 16;
// The text area's columns, and its first row.
inline constexpr ScreenCol kMemberListX1 = 8;
inline constexpr ScreenCol kMemberListX2 = 72;
inline constexpr ScreenRow kMemberListY1 = 5;

class ZipMemberList : public PickList {
 public:
  // CreateMemberList: the table from the heap budget, the list in `colors`
  // with its frame, headers, scroll bar and the Ctrl-U binding; nullptr when
  // memory does not suffice.
  static std::unique_ptr<ZipMemberList> Create(const ColorSet& colors);

  // The list of `archive` (a full upper-case DOS path): read afresh when
  // `reload`, else the records of the previous showing. Gives the chosen
  // member's name (Return, or Ctrl-U with UnzipFlag set), or "" for
  // anything else; LastCommand tells how the list ended. An archive with no
  // member to list gives "" at once, nothing shown, LastCommand as it was.
  // `reader`, when given, fills the table in place of the ZIP walk (an
  // archive of another kind) and gives the count.
  using MemberReader = std::function<int(MemberTable& table)>;
  std::string ShowMemberList(const std::string& archive, bool reload,
                             const MemberReader& reader = {});
  bool UnzipFlag() const { return unzip_flag_; }

  // The ItemTextRoutine: mode 0 the member's line, mode 1 its name, class 0.
  void MemberItemText(int item, int mode, std::uint8_t& item_class, std::string& text) const;

  const MemberTable& Table() const { return table_; }
  // The record of the member highlighted (the one the last showing gave);
  // nullptr when there is none.
  const ZipMemberRecord* HighlightedRecord() const;

 private:
  explicit ZipMemberList(const ColorSet& colors);

  MemberTable table_;
  bool unzip_flag_ = false;
  int archive_header_ = -1;
  int count_header_ = -1;
};

// False when the member list cannot be built (start-up then fails for lack
// of memory).
inline std::unique_ptr<ZipMemberList> CreateMemberList(const ColorSet& colors) {
  return ZipMemberList::Create(colors);
}

}  // namespace fvx::zip
