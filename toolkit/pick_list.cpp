// Pick lists: one item per row, a highlight, marks and type-ahead.
//
// The list redraws every visible row after each command instead of
// scrolling cells: the screen module sends only the cells that changed, and
// a full redraw cannot leave a stale highlight behind.
//
// Its vertical scroll bar (when the owner added one on the left or right
// side) is driven in item numbers: the list sets the bar's range to
// 1..count whenever it draws, so the slider stands for the highlighted item
// and a click on the track gives an item number directly. The range the
// owner gave is only a placeholder until then.
//
// Left and Right (commands 10, 11) move like Up and Down: the list has one
// column, and moving sideways through a one-column list is moving through
// its items.
#include "toolkit/pick_list.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "toolkit/cell_line.h"
#include "toolkit/color_roles.h"
#include "dos/dos.h"
#include "toolkit/screen.h"
#include "toolkit/utf8.h"

namespace fvx {
namespace {

// The toolkit's pick-list key table, in table order.
constexpr KeyBinding kPickListBindings[] = {
    {keys::kUp, 0, pkUp},                  // Up
    {0x1205, 0, pkUp},                     // Ctrl-E
    {0x1117, 0, pkUp},                     // Ctrl-W
    {keys::kDown, 0, pkDown},              // Down
    {0x2D18, 0, pkDown},                   // Ctrl-X
    {0x2C1A, 0, pkDown},                   // Ctrl-Z
    {keys::kPgUp, 0, pkPageUp},            // PgUp
    {0x1312, 0, pkPageUp},                 // Ctrl-R
    {keys::kPgDn, 0, pkPageDown},          // PgDn
    {0x2E03, 0, pkPageDown},               // Ctrl-C
    {keys::kLeft, 0, pkLeft},              // Left
    {0x1F13, 0, pkLeft},                   // Ctrl-S
    {keys::kRight, 0, pkRight},            // Right
    {0x2004, 0, pkRight},                  // Ctrl-D
    {keys::kHome, 0, pkFirst},             // Home
    {0x1011, 0x1312, pkFirst},             // Ctrl-Q Ctrl-R
    {keys::kEnd, 0, pkLast},               // End
    {0x1011, 0x2E03, pkLast},              // Ctrl-Q Ctrl-C
    {keys::kEnter, 0, pkSelect},           // Enter
    {keys::kEsc, 0, pkQuit},               // Esc
    {keys::kMouseLeft, 0, pkMouseSelect},  // left mouse button
    {keys::kMouseRight, 0, pkQuit},        // right mouse button
    {keys::kMouseBoth, 0, pkHelp},         // both mouse buttons
    {keys::F(1), 0, pkHelp},               // F1
    {keys::kIns, 0, pkMark},               // Ins
    {keys::kDel, 0, pkUnmark},             // Del
    {0x0C2D, 0, pkUnmark},                 // "-"
    {keys::kSpace, 0, pkToggleMark},       // Space
    {0x0D2B, 0, pkToggleMark},             // "+"
    {keys::kCtrlEnter, 0, pkMarkAllOrNone},  // Ctrl-Enter
    {keys::F(7), 0, pkBlockBegin},         // F7
    {0x250B, 0x3002, pkBlockBegin},        // Ctrl-K Ctrl-B
    {keys::F(8), 0, pkBlockEnd},           // F8
    {0x250B, 0x250B, pkBlockEnd},          // Ctrl-K Ctrl-K
    {0x250B, 0x2308, pkUnmarkAll},         // Ctrl-K Ctrl-H
};

// Pads with blanks or cuts, counting bytes, so the result is exactly `width` long: "abc" gives
// "abc  " for 5 and "ab" for 2. A width of zero or less gives an empty string; cast to size_t, a
// negative one would ask for a huge size.
std::string Fit(std::string text, int width) {
  if (width <= 0) return {};
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// The length test comes first so that text[i] stays in range below. An empty prefix matches any
// text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (UpcaseChar(static_cast<std::uint8_t>(text[i])) !=
        UpcaseChar(static_cast<std::uint8_t>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> DefaultPickListKeyTable() {
  return EncodeKeyTable(kPickListBindings);
}

// One processor, built at the first call and shared by the lists constructed without one of their
// own, so a change to its keys or help routine reaches all of them.
CommandProcessor& PickListCommands() {
  static CommandProcessor processor(DefaultPickListKeyTable(),
                                    kPickListKeyTableCapacity,
                                    CommandProcessor::kOptCtrlLetters);
  return processor;
}

// A null `processor` selects the shared one. Item numbers start at 1, and current_ is 0 just when
// the list is empty. Its initializer reads count_, so count_ must stay declared before it in the
// class.
PickList::PickList(Rect text_area, const ColorSet& colors, std::uint32_t options,
                   int item_width, int item_count, ItemTextRoutine item_text,
                   CommandProcessor* processor, int unit)
    : Window(text_area, colors, options,
             processor != nullptr ? processor : &PickListCommands(), unit),
      item_width_(std::max(item_width, 0)),
      count_(std::max(item_count, 0)),
      item_text_(std::move(item_text)),
      current_(count_ > 0 ? 1 : 0) {}

// ---- Items.

void PickList::SetItemCount(int count) {
  // The new count is stored first, because the steps below bring the marks, highlight, top row and
  // block start back inside it.
  count_ = std::max(count, 0);
  // marks_ keeps its size, so marks past the new end are wiped here; otherwise they would reappear
  // when the list grows again. Index 0 belongs to no item.
  for (std::size_t i = static_cast<std::size_t>(count_) + 1; i < marks_.size(); ++i) marks_[i] = false;
  // The lower bound depends on the count: a list growing from 0 to 5 items moves the highlight
  // from 0 to 1, and one that becomes empty sets it to 0.
  current_ = std::clamp(current_, count_ > 0 ? 1 : 0, count_);
  top_ = std::clamp(top_, 1, std::max(count_, 1));
  if (block_start_ > count_) block_start_ = 0;
  Redraw();
}

void PickList::SetItemWidth(int width) {
  item_width_ = std::max(width, 0);
  Redraw();
}

void PickList::SetCurrentItem(int item) {
  // Zero and negative numbers are ignored, while a number past the end goes on to MoveTo and lands
  // on the last item.
  if (item <= 0 || count_ == 0) return;
  MoveTo(item);
}

// The redraw may move the top again to keep the highlight visible: with item 3 highlighted, asking
// for top item 8 on a shown list ends with 3 at the top.
void PickList::SetTopItem(int item) {
  top_ = std::clamp(item, 1, std::max(count_, 1));
  Redraw();
}

// The type-ahead search compares against this text. The class the routine may set is dropped; an
// item out of range or a missing routine gives an empty string.
std::string PickList::ItemText(int item) const {
  if (item < 1 || item > count_ || !item_text_) return {};
  std::uint8_t item_class = 0;
  std::string text;
  item_text_(item, kModePlain, item_class, text);
  return text;
}

std::uint8_t PickList::ItemClass(int item) const {
  if (item < 1 || item > count_ || !item_text_) return 0;
  std::uint8_t item_class = 0;
  std::string text;
  item_text_(item, kModeClass, item_class, text);
  return item_class;
}

// The fill blanks lie inside the item width: DrawItem takes them off the room for the text, so a
// larger fill shortens the text and leaves the item as wide as before.
void PickList::SetItemFill(int left, int right) {
  fill_left_ = std::max(left, 0);
  fill_right_ = std::max(right, 0);
  Redraw();
}

// ---- Moving and drawing.

// The list's own redraw after a change of its state. It does not go through
// the virtual UpdateContents: a derived list's override may do work of its
// own there (a directory list refreshes its entries), which a mark or a move
// must not start.
void PickList::Redraw() {
  if (IsShown()) PickList::UpdateContents();
}

// Clamps to 1..count_, so callers may pass current_ - 1 or current_ + PageSize() unchecked; the
// list stops at its ends and does not wrap. Scrolling is left to UpdateContents.
void PickList::MoveTo(int item) {
  if (count_ == 0) return;
  current_ = std::clamp(item, 1, count_);
  Redraw();
}

void PickList::UpdateContents() {
  if (!IsShown()) return;
  const int page = PageSize();
  if (count_ > 0 && page > 0) {
    // Scrolls no further than needed to show the highlight: with 10 rows and top item 1, moving to
    // item 11 makes item 2 the top.
    if (current_ < top_) top_ = current_;
    if (current_ >= top_ + page) top_ = current_ - page + 1;
  }
  // Rows past the last item are visited too; DrawItem blanks them, which removes what a longer
  // list left there.
  for (int row = 0; row < page; ++row) DrawItem(top_ + row);
  UpdateSlider();
}

void PickList::DrawItem(int item) {
  const Rect area = TextRect();
  const ScreenRow row = area.y1 + (item - top_);
  if (row < area.y1 || row > area.y2) return;
  const int width = area.Width();
  if (item < 1 || item > count_) {
    WriteAt(std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), row, area.x1,
            ColorAttr(color_role::kText));
    return;
  }
  std::uint8_t item_class = 0;
  std::string text;
  if (item_text_) item_text_(item, kModeDisplay, item_class, text);
  const bool marked = IsMarked(item);
  // An item width of 20 with fills of 1 and 1 and one-byte mark texts leaves 16 for the text. The
  // result may be negative, which Fit turns into an empty string.
  const int text_width = item_width_ - fill_left_ - fill_right_ -
                         static_cast<int>(mark_prefix_.size() + mark_suffix_.size());
  // An unmarked item gets blanks as long as the mark text, so its text lines up with that of
  // marked items.
  std::string line = marked ? mark_prefix_ : std::string(mark_prefix_.size(), ' ');
  line += std::string(static_cast<std::size_t>(fill_left_), ' ');
  line += Fit(std::move(text), text_width);
  line += std::string(static_cast<std::size_t>(fill_right_), ' ');
  line += marked ? mark_suffix_ : std::string(mark_suffix_.size(), ' ');
  line = Fit(std::move(line), std::min(item_width_, width));

  int role = item_class == 1 ? color_role::kAltItem : color_role::kText;
  // The highlight goes before the mark colour, and the mark colour before the item class. A marked
  // item under the highlight is therefore told apart by its mark texts alone.
  if (item == current_) {
    role = item_class == 1 ? color_role::kAltSelItem : color_role::kSelItem;
  } else if (marked) {
    role = color_role::kMarkedItem;
  }
  WriteAt(line, row, area.x1, ColorAttr(role));
  const int rest = width - static_cast<int>(line.size());
  // An aside needs two columns, a separating blank and one for itself: a 30-column area with a
  // 20-column item gives it 9. It is painted in the item's colour, while without an aside the rest
  // of the row has the plain text colour.
  if (aside_ && rest > 1) {
    WriteAt(" ", row, area.x1 + static_cast<int>(line.size()), ColorAttr(role));
    DrawAside(item, row, area.x1 + static_cast<int>(line.size()) + 1, rest - 1, ColorAttr(role));
  } else if (rest > 0) {
    WriteAt(std::string(static_cast<std::size_t>(rest), ' '), row,
            area.x1 + static_cast<int>(line.size()), ColorAttr(color_role::kText));
  }
}

void PickList::DrawAside(int item, ScreenRow row, ScreenCol col, int width, Attr attr) {
  const std::string text = aside_(item);
  const std::span<Cell> cells = CellsAt(row, col, width);
  if (cells.empty()) return;
  // Laid out in full first: when it takes more columns than there are, the
  // last one shown is the ellipsis.
  std::vector<Cell> whole(text.size() + 1);
  // One cell per byte is room enough, as no character takes more columns than it has bytes; the
  // extra cell keeps the buffer from being empty for an empty text.
  CellLine measure(whole, 0, attr);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // Used for both the measuring and the real pass, so the two split the text the same way. Each
  // turn consumes at least one byte, a byte that starts no valid sequence being shown as its
  // glyph.
  const auto put_all = [&](CellLine& line) {
    for (std::size_t i = 0; i < text.size() && !line.Full();) {
      const Utf8Char c = DecodeUtf8(bytes + i, text.size() - i);
      if (c.length == 0) {
        line.PutGlyph(bytes[i]);
        ++i;
      } else {
        line.PutChar(c.ch);
        i += static_cast<std::size_t>(c.length);
      }
    }
  };
  put_all(measure);
  // Column() counts from 1, hence the - 1. With 10 cells, a text of 10 columns is shown whole; one
  // of 12 is laid out in 9 cells, and the tenth is left for the ellipsis.
  const bool cut = measure.Column() - 1 > static_cast<int>(cells.size());
  CellLine line(cut ? cells.first(cells.size() - 1) : cells, 0, attr);
  put_all(line);
  line.Finish();
  if (cut) {
    CellLine last(cells.last(1), 0, attr);
    last.PutChar(U'\u2026');
    last.Finish();
  }
}

void PickList::UpdateSlider() {
  for (BarSide side : {BarSide::kLeft, BarSide::kRight}) {
    if (!HasScrollBar(side)) continue;
    // The range is set before the slider, whose value is an item number inside it. An empty list
    // gets the range 1..1 with the slider at 1.
    SetScrollBarRange(side, 1, std::max(count_, 1));
    SetSlider(side, std::max(current_, 1));
  }
}

// ---- Type-ahead search.

void PickList::SetTypeAhead(bool on) {
  // A null search_ means that HandleCommand drops typed characters. Text typed so far is discarded
  // whichever way the switch goes.
  if (on) {
    search_ = &PickList::TypeAheadSearch;
  } else {
    search_ = nullptr;
  }
  ClearSearch();
}

int PickList::AddSearchHeader(int width, HeaderPos pos) {
  search_width_ = std::max(width, 0);
  search_header_ = AddFrameHeader(std::string(static_cast<std::size_t>(search_width_), ' '), pos);
  return search_header_;
}

void PickList::UpdateSearchHeader() {
  if (search_header_ < 0) return;
  std::string shown = search_text_;
  const auto width = static_cast<std::size_t>(search_width_);
  // A search text longer than its header shows its end, where typing goes on: "README" in 5
  // columns appears as "EADME".
  if (shown.size() > width) shown = shown.substr(shown.size() - width);
  shown.resize(width, ' ');
  SetHeaderText(search_header_, shown);
}

void PickList::ClearSearch() {
  if (search_text_.empty()) return;
  search_text_.clear();
  UpdateSearchHeader();
}

// Works on a copy of the search text and stores it only after a match, so a rejected key changes
// nothing. With Alpha, Beta and Bravo, "b" goes to Beta, "r" to Bravo, a following "x" is refused,
// and Backspace returns to Beta.
void PickList::TypeAheadSearch(PickList& list, KeyPress key) {
  const auto ch = static_cast<std::uint8_t>(key.key & 0xFF);
  std::string wanted = list.search_text_;
  if (ch == 0x08) {   // Backspace
    if (wanted.empty()) return;
    wanted.pop_back();
  } else if (ch >= 0x20) {
    wanted.push_back(static_cast<char>(ch));
  } else {
    return;
  }
  // Deleting the last character leaves nothing to look for: the highlight stays and the search
  // text becomes empty.
  if (!wanted.empty()) {
    int found = 0;
    // The scan starts at item 1, not at the highlight, so the first match in list order wins; the
    // item routine is called for each item passed.
    for (int i = 1; i <= list.count_ && found == 0; ++i) {
      if (StartsWithNoCase(list.ItemText(i), wanted)) found = i;
    }
    if (found == 0) return;   // a character that matches nothing is not taken
    list.MoveTo(found);
  }
  list.search_text_ = wanted;
  list.UpdateSearchHeader();
}

// ---- Marking.

void PickList::SetMarkTexts(const std::string& prefix, const std::string& suffix) {
  mark_prefix_ = prefix;
  mark_suffix_ = suffix;
  Redraw();
}

bool PickList::EnableMarking(int count) {
  if (count <= 0) return false;
  // One more than the count, since marks are indexed by item number. The array only grows here, so
  // marks already set survive a repeated call.
  const auto size = static_cast<std::size_t>(count) + 1;
  if (marks_.size() < size) marks_.resize(size, false);
  return true;
}

void PickList::MarkItem(int n) {
  if (n < 1 || n > count_ || static_cast<std::size_t>(n) >= marks_.size()) return;
  marks_[static_cast<std::size_t>(n)] = true;
  Redraw();
}

void PickList::UnmarkItem(int n) {
  if (n < 1 || static_cast<std::size_t>(n) >= marks_.size()) return;
  marks_[static_cast<std::size_t>(n)] = false;
  Redraw();
}

bool PickList::IsMarked(int n) const {
  return n >= 1 && n <= count_ && static_cast<std::size_t>(n) < marks_.size() &&
         marks_[static_cast<std::size_t>(n)];
}

int PickList::MarkedCount() const {
  int marked = 0;
  for (int i = 1; i <= count_; ++i) marked += IsMarked(i) ? 1 : 0;
  return marked;
}

void PickList::ClearAllMarks() {
  std::fill(marks_.begin(), marks_.end(), false);
  Redraw();
}

// Starts a walk over the marked items that NextMarked continues; it is over when position exceeds
// the item count. With items 2 and 5 marked out of 6, position runs 2, 5, 7.
void PickList::FirstMarked(int& position) const {
  if (MarkedCount() > 0) {
    position = 0;
    NextMarked(position);
  } else {
    position = count_ + 1;
  }
}

void PickList::NextMarked(int& position) const {
  if (position > count_) return;
  // Steps before testing, so the item at `position` itself is not returned again.
  do {
    ++position;
  } while (position <= count_ && !IsMarked(position));
}

void PickList::SwapMarks(int i, int j) {
  const auto a = static_cast<std::size_t>(i);
  const auto b = static_cast<std::size_t>(j);
  if (i < 1 || j < 1 || a >= marks_.size() || b >= marks_.size()) return;
  bool t = marks_[a];
  marks_[a] = marks_[b];
  marks_[b] = t;
}

// Closes the gap in the marks when item n is taken out: with 3 and 5 marked out of 5, n = 3 leaves
// just 4 marked. Call it before SetItemCount lowers the count, which would wipe the mark of the
// last item before it could move down. Nothing is redrawn here.
void PickList::MoveMarksDown(int n) {
  if (n < 1 || marks_.empty()) return;
  const int last = std::min(count_, static_cast<int>(marks_.size()) - 1);
  for (int k = n; k < last; ++k) {
    marks_[static_cast<std::size_t>(k)] = marks_[static_cast<std::size_t>(k) + 1];
  }
  if (last >= n) marks_[static_cast<std::size_t>(last)] = false;
}

// ---- Running.

bool PickList::MouseSelect() {
  const KeyPress click = Processor()->LastKey();
  const MouseHit hit = EvaluateMouse(click.row, click.col);
  if (hit.part != MouseHit::BarPart::kNone &&
      (hit.side == BarSide::kLeft || hit.side == BarSide::kRight)) {
    ClearSearch();
    if (hit.part == MouseHit::BarPart::kArrowBack) {
      MoveTo(current_ - 1);
    } else if (hit.part == MouseHit::BarPart::kArrowForward) {
      MoveTo(current_ + 1);
    } else {
      // The bar's value is 64 bits wide and is brought into int range before the cast; MoveTo then
      // limits it to the items.
      MoveTo(static_cast<int>(std::clamp<std::int64_t>(hit.value, 0, std::numeric_limits<int>::max())));
    }
    return true;
  }
  if (hit.where == MouseHit::Where::kTextArea) {
    // With item 11 on top and the text area starting at row 5, a click on row 7 means item 13.
    // Clicks on the blank rows below the last item are ignored.
    const int item = top_ + (click.row - Y1());
    if (item < 1 || item > count_) return true;
    // The first click on an item highlights it, a click on the highlighted one selects it. Run has
    // already recorded pkMouseSelect, so it is replaced to make the owner see the same command as
    // for Enter.
    if (item == current_) {
      SetLastCommand(pkSelect);
      return false;
    }
    ClearSearch();
    MoveTo(item);
    return true;
  }
  // A click elsewhere ends the list just when the owner set kMouseLeaves; the last command then
  // remains pkMouseSelect.
  return (Options() & wopt::kMouseLeaves) == 0;
}

bool PickList::HandleCommand(CommandCode command) {
  const bool marking = MarkingEnabled();
  switch (command) {
    case cmdNone:
    case cmdChar:
      // Keys the table binds to commands do not come here: with the default table Space, "-" and
      // "+" act on marks and cannot be part of a search.
      if (search_) search_(*this, Processor()->LastKey());
      return true;
    case pkUp:
    case pkLeft:
      ClearSearch();
      MoveTo(current_ - 1);
      return true;
    case pkDown:
    case pkRight:
      ClearSearch();
      MoveTo(current_ + 1);
      return true;
    case pkPageUp:
      ClearSearch();
      // The top moves by the same page as the highlight, which so keeps its row: top 21 and item
      // 25 become 11 and 15 with 10 rows. It is set before MoveTo, which redraws.
      top_ = std::max(1, top_ - PageSize());
      MoveTo(current_ - PageSize());
      return true;
    case pkPageDown:
      ClearSearch();
      // The last page stays full: 25 items, 10 rows and top 11 give min(21, 16) = 16. The outer
      // max keeps the top at 1 when the list is shorter than a page.
      top_ = std::max(1, std::min(top_ + PageSize(), count_ - PageSize() + 1));
      MoveTo(current_ + PageSize());
      return true;
    case pkFirst:
      ClearSearch();
      MoveTo(1);
      return true;
    case pkLast:
      ClearSearch();
      MoveTo(count_);
      return true;
    case pkMouseSelect:
      return MouseSelect();
    case pkHelp:
      if (Processor()->Help()) Processor()->Help()(HelpIndex());
      return true;
    case pkMark:
    case pkUnmark:
    case pkToggleMark:
      if (!marking) return true;
      if (command == pkMark || (command == pkToggleMark && !IsMarked(current_))) {
        MarkItem(current_);
      } else {
        UnmarkItem(current_);
      }
      ClearSearch();
      // Going on to the next item lets a repeated key treat a run of items; on the last one the
      // highlight stays.
      MoveTo(current_ + 1);
      return true;
    case pkMarkAllOrNone:
      if (!marking) return true;
      // A single marked item is enough to make this command clear; it marks all only when none is
      // marked.
      if (MarkedCount() == 0) {
        for (int i = 1; i <= count_; ++i) MarkItem(i);
      } else {
        ClearAllMarks();
      }
      return true;
    case pkBlockBegin:
      if (marking) block_start_ = current_;
      return true;
    case pkBlockEnd:
      // Marks from the block start through the highlight, adding to marks already set. A start
      // below the highlight marks nothing, and the start is forgotten in either case.
      if (marking && block_start_ > 0 && block_start_ <= current_) {
        for (int i = block_start_; i <= current_; ++i) MarkItem(i);
      }
      block_start_ = 0;
      return true;
    case pkUnmarkAll:
      if (marking) ClearAllMarks();
      return true;
    default:
      return false;   // select, quit and every command of the owner's
  }
}

void PickList::Run() {
  if (count_ == 0) {
    ReportError(status::kNoItems);
    return;   // LastCommand keeps the 5 that RunWindow set
  }
  if (current_ == 0) current_ = 1;
  Redraw();
  for (;;) {
    const CommandCode command = Processor()->GetCommand();
    // Recorded before the command is handled, so that MouseSelect can replace it and an ending
    // command is left for the owner to read.
    SetLastCommand(command);
    if (!HandleCommand(command)) break;
    // Reached only after a command that would keep the list running, so an error does not hide a
    // select or quit.
    if (Status() != 0) {
      SetLastCommand(cmdError);
      break;
    }
  }
  SaveCursorState();
}

}  // namespace fvx
