// A pick list: a framed window showing items one per row, with a highlight
// the user moves, optional marks and an optional type-ahead search.
//
// Items are numbered from 1; 0 stands for no item. The list holds no item
// text: it asks the owner's ItemTextRoutine for an item's text and class
// whenever it draws or searches, so derived lists (directory lists, member
// lists, trees) keep their data in their own tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/command_codes.h"
#include "toolkit/window.h"

namespace fvx {

// The processor every pick list uses unless given another, with the
// toolkit's pick-list key table (option kOptCtrlLetters, capacity 400).
// The pickers add their own bindings to it.
CommandProcessor& PickListCommands();
// The default pick-list key table, byte for byte.
std::vector<std::uint8_t> DefaultPickListKeyTable();
inline constexpr std::size_t kPickListKeyTableCapacity = 400;

class PickList : public Window {
 public:

  // Modes of the ItemTextRoutine.
  static constexpr int kModeDisplay = 0;  // the text to draw
  static constexpr int kModePlain = 1;    // the text to search and return
  static constexpr int kModeClass = 2;    // the class alone; text untouched
  // Gives item `item`'s class (0 normal, 1 alternate: directories) and,
  // unless mode is kModeClass, its text.
  using ItemTextRoutine = std::function<void(int item, int mode,
                                             std::uint8_t& item_class,
                                             std::string& text)>;
  // Runs on a key no binding takes (command 0 or 1); the toolkit's
  // TypeAheadSearch is the one in use.
  using SearchRoutine = std::function<void(PickList& list, KeyPress key)>;

  // CreatePickList. `processor` nullptr means PickListCommands().
  PickList(Rect text_area, const ColorSet& colors, std::uint32_t options,
           int item_width, int item_count, ItemTextRoutine item_text,
           CommandProcessor* processor = nullptr, int unit = 0);

  // ---- Items.
  int ItemCount() const { return count_; }
  // Marks beyond the new count are cleared; the highlight stays in range.
  void SetItemCount(int count);
  int ItemWidth() const { return item_width_; }
  void SetItemWidth(int width);
  int CurrentItem() const { return current_; }
  // 0 is ignored; beyond the count means the last item. The view scrolls to
  // keep the highlight visible.
  void SetCurrentItem(int item);
  int TopItem() const { return top_; }
  void SetTopItem(int item);
  std::string ItemText(int item) const;   // plain text (mode 1)
  std::uint8_t ItemClass(int item) const;
  std::string SelectedItemText() const { return ItemText(current_); }

  // A second text beside each item (UTF-8), drawn one blank after its
  // line in the columns a window wider than the items has; cut with "…"
  // where it does not fit. Empty for none.
  using AsideRoutine = std::function<std::string(int item)>;
  void SetAside(AsideRoutine aside) { aside_ = std::move(aside); }

  // Blanks before and after each item's text.
  void SetItemFill(int left, int right);
  int LeftFill() const { return fill_left_; }
  int RightFill() const { return fill_right_; }

  // ---- Type-ahead search. Printable characters build a search text shown
  // in the search header; it highlights the first item whose plain text
  // starts with it, ignoring case. A character that would match nothing is
  // not taken. Backspace shortens the text; any movement clears it.
  void SetSearchRoutine(SearchRoutine routine) { search_ = std::move(routine); }
  void SetTypeAhead(bool on = true);
  static void TypeAheadSearch(PickList& list, KeyPress key);
  // A frame header of `width` blanks that shows the search text.
  int AddSearchHeader(int width, HeaderPos pos);
  const std::string& SearchText() const { return search_text_; }
  void ClearSearch();

  // ---- Marking (multiple-choice lists). Until EnableMarking the marking
  // commands do nothing.
  void SetMarkTexts(const std::string& prefix, const std::string& suffix);
  const std::string& MarkPrefix() const { return mark_prefix_; }
  const std::string& MarkSuffix() const { return mark_suffix_; }
  // Room for marks on items 1..count (marks already set are kept).
  bool EnableMarking(int count);
  bool MarkingEnabled() const { return !marks_.empty(); }
  // Marks item n; derived lists override it to refuse items (every marking
  // command goes through it).
  virtual void MarkItem(int n);
  void UnmarkItem(int n);
  bool IsMarked(int n) const;
  int MarkedCount() const;
  void ClearAllMarks();
  // Walk of the marked items: FirstMarked sets position 0 and moves to the
  // first mark, or sets count + 1 when nothing is marked; NextMarked moves
  // on until position > count or the item is marked. The walk ends when the
  // position exceeds the count.
  void FirstMarked(int& position) const;
  void NextMarked(int& position) const;
  // For list engines that reorder or remove items.
  void SwapMarks(int i, int j);
  // The marks of items n + 1..count move down by one; the last is cleared.
  void MoveMarksDown(int n);

  void UpdateContents() override;
  void Run() override;

 protected:
  // One step of the pick-list loop for a command it handles; false when the
  // command ends the run.
  bool HandleCommand(CommandCode command);
  int PageSize() const { return TextRect().Height(); }

 private:
  void Redraw();
  void MoveTo(int item);
  void DrawItem(int item);
  void UpdateSlider();
  void UpdateSearchHeader();
  bool MouseSelect();

  void DrawAside(int item, ScreenRow row, ScreenCol col, int width, Attr attr);

  int item_width_;
  int count_;
  ItemTextRoutine item_text_;
  AsideRoutine aside_;
  int current_ = 0;
  int top_ = 1;
  int fill_left_ = 0;
  int fill_right_ = 0;
  std::string mark_prefix_;
  std::string mark_suffix_;
  std::vector<bool> marks_;   // index 0 unused
  int block_start_ = 0;
  SearchRoutine search_;
  std::string search_text_;
  int search_header_ = -1;
  int search_width_ = 0;
};

}  // namespace fvx
