// Pick lists: scrolling, marking (with refusal by a derived list), the marked
// walk, type-ahead, mouse selection and how a run ends.
#include "toolkit/pick_list.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/scripted_session.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

using test::ScriptedSession;

// Runs a pick list of seven items, two of them in class 1, against scripted keys and clicks, and
// checks the highlight, the marks, the search text and the screen. FileList supplies the items
// through a callback and overrides MarkItem, so marking commands from the keyboard pass through
// its refusal. The fixture's list and command processor live for a whole test, so each run goes on
// from the state the last one left, and the order of a table's rows often matters.
struct Item {
  const char* text;
  std::uint8_t item_class;
};
// Class 1 items stand for directories.
const std::vector<Item> kItems = {
    {"APPLE.TXT", 0}, {"APRICOT.C", 0}, {"BANANA.DOC", 0}, {"DOCS", 1},
    {"CHERRY.PAS", 0}, {"TOOLS", 1}, {"ZEBRA", 0},
};

// A multiple-choice list that, like the file picker, never marks a
// directory.
class FileList : public PickList {
 public:
  // Columns 5 to 16 and rows 3 to 6 are the inside of the window, giving four items per page, each
  // 12 wide; the frame stands around them in columns 4 and 17 and rows 2 and 7.
  FileList(const ColorSet& colors, CommandProcessor* processor)
      : PickList({5, 3, 16, 6}, colors, wopt::kClearOnShow | wopt::kPickKeys, 12,
                 static_cast<int>(kItems.size()),
                 [](int n, int mode, std::uint8_t& item_class, std::string& text) {
                   // Item numbers start at 1, the vector at 0.
                   const Item& item = kItems[static_cast<std::size_t>(n - 1)];
                   item_class = item.item_class;
                   if (mode != kModeClass) text = item.text;
                 },
                 processor) {}
  // Class 1 items are counted in refused and left unmarked; the others go on to the base class,
  // which does the marking.
  void MarkItem(int n) override {
    if (ItemClass(n) == 1) {
      ++refused;
      return;
    }
    PickList::MarkItem(n);
  }
  std::set<int> Marked() const {
    std::set<int> marked;
    for (int i = 1; i <= ItemCount(); ++i) {
      if (IsMarked(i)) marked.insert(i);
    }
    return marked;
  }
  int refused = 0;
};

class PickListTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so colors_ and keys_ must stay above list_,
  // which is given both.
  PickListTest()
      : keys_(DefaultPickListKeyTable(), kPickListKeyTableCapacity,
              CommandProcessor::kOptCtrlLetters),
        list_(colors_, &keys_) {
    list_.AddFrameScrollBar(BarSide::kRight, 0, 2147483647);
    list_.SetMarkTexts("\x10", "\x11");
    // A list without this call ignores the marking commands, as the single-choice test shows.
    list_.EnableMarking(static_cast<int>(kItems.size()));
  }
  // Feeds keys and runs the list until they are used up.
  void Press(std::initializer_list<KeyCode> keys) {
    s_.Keys(keys);
    s_.Run([&] { list_.RunWindow(); });
  }

  ScriptedSession s_;
  ColorSet colors_ = test::PickColorsForTest();
  CommandProcessor keys_;
  FileList list_;
};

TEST_F(PickListTest, HighlightScrollsThePage) {
  Press({});
  EXPECT_EQ(s_.Rows(2, 7), (std::vector<std::string>{
      "   ┌────────────┐" + std::string(63, ' '),
      "   │ APPLE.TXT  ↑" + std::string(63, ' '),
      "   │ APRICOT.C  ▓" + std::string(63, ' '),
      "   │ BANANA.DOC ░" + std::string(63, ' '),
      "   │ DOCS       ↓" + std::string(63, ' '),
      "   └────────────┘" + std::string(63, ' ')}));
  EXPECT_EQ(s_.AttrAt(3, 5), 0x5F) << "the highlight";
  EXPECT_EQ(s_.AttrAt(4, 5), 0x1F) << "a file";
  EXPECT_EQ(s_.AttrAt(6, 5), 0x1E) << "a directory";

  Press({keys::kDown, keys::kDown, keys::kDown, keys::kDown});
  EXPECT_EQ(list_.CurrentItem(), 5);
  EXPECT_EQ(list_.TopItem(), 2);
  EXPECT_EQ(s_.RowTrimmed(6), "   │ CHERRY.PAS ↓");
  EXPECT_EQ(s_.RowTrimmed(5), "   │ DOCS       ▓") << "the slider follows the highlight";

  Press({keys::kUp});   // onto DOCS: the directory highlight
  EXPECT_EQ(s_.AttrAt(5, 5), 0x4F);

  struct Case { KeyCode key; int current; int top; };
  // Each row starts where the one before ended, the first on item 4 with 2 at the top. PgDn would
  // reach 4 + 4 = 8 and stops at 7, the last item, whose page starts at 4. PgUp then goes back
  // four, to 3.
  const Case moves[] = {
      {keys::kPgDn, 7, 4}, {keys::kPgUp, 3, 1}, {keys::kEnd, 7, 4},
      {keys::kHome, 1, 1}, {keys::kUp, 1, 1}, {keys::kRight, 2, 1},
      {keys::kLeft, 1, 1},
  };
  for (const Case& c : moves) {
    Press({c.key});
    EXPECT_EQ(list_.CurrentItem(), c.current) << "key " << std::hex << c.key;
    EXPECT_EQ(list_.TopItem(), c.top) << "key " << std::hex << c.key;
  }
}

TEST_F(PickListTest, MarkingCommandsGoThroughTheOverride) {
  // Ins marks and moves on; Space toggles; the directory DOCS is refused.
  Press({keys::kIns, keys::kSpace, keys::kSpace, keys::kIns});
  // Ins marks 1, the two Spaces mark 2 and 3, each moving on, and the second Ins meets DOCS, item
  // 4: it is refused, but the highlight still moves to 5.
  EXPECT_EQ(list_.Marked(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(list_.refused, 1);
  EXPECT_EQ(list_.CurrentItem(), 5);
  EXPECT_EQ(s_.RowTrimmed(3), "   │►APRICOT.C ◄↑");
  EXPECT_EQ(s_.AttrAt(3, 6), 0x1E) << "a marked file";

  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    std::set<int> marked;
  };
  // The marks of one row are the start of the next. In the first block row F7 on 1 and F8 on 5
  // mark 1 to 5 without DOCS. In the last row F7 on 7 and F8 on 5 mark nothing; the second F8,
  // back on 7, would mark 7 if the start were still remembered.
  const Case cases[] = {
      {"Ctrl-Enter with marks unmarks all", {keys::kCtrlEnter}, {}},
      {"Ctrl-Enter without marks marks every file", {keys::kCtrlEnter}, {1, 2, 3, 5, 7}},
      {"Del unmarks and moves on", {keys::kHome, keys::kDel, keys::kDel}, {3, 5, 7}},
      {"Ctrl-K Ctrl-H unmarks all", {0x250B, 0x2308}, {}},
      {"F7 .. F8 marks the files between", {keys::kHome, keys::F(7), keys::kDown,
                                            keys::kDown, keys::kDown, keys::kDown,
                                            keys::F(8)}, {1, 2, 3, 5}},
      {"Ctrl-K K after Ctrl-K B marks too (letters as control keys)",
       {keys::kEnd, 0x250B, 0x3042, 0x250B, 0x254B}, {1, 2, 3, 5, 7}},
      {"a block end before its start marks nothing and forgets it",
       {0x250B, 0x2308, keys::F(7), keys::kUp, keys::kUp, keys::F(8), keys::kDown,
        keys::kDown, keys::F(8)}, {}},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) s_.Console().PushKey(k);
    s_.Run([&] { list_.RunWindow(); });
    EXPECT_EQ(list_.Marked(), c.marked) << c.what;
  }
}

TEST_F(PickListTest, SingleChoiceListIgnoresMarkingCommands) {
  PickList plain({5, 3, 16, 6}, colors_, 0, 12, 3,
                 [](int, int, std::uint8_t&, std::string& text) { text = "X"; }, &keys_);
  s_.Keys({keys::kIns, keys::kCtrlEnter});
  s_.Run([&] { plain.RunWindow(); });
  EXPECT_EQ(plain.MarkedCount(), 0);
  EXPECT_EQ(plain.CurrentItem(), 1) << "not even the move down";
}

TEST_F(PickListTest, MarkedWalkVisitsMarksInListOrder) {
  struct Case {
    std::set<int> marks;
    std::vector<int> walk;   // positions FirstMarked and NextMarked give
  };
  const Case cases[] = {
      {{}, {8}},
      {{2, 5}, {2, 5, 8}},
      {{1, 7}, {1, 7, 8}},
      {{7}, {7, 8}},
  };
  for (const Case& c : cases) {
    list_.ClearAllMarks();
    for (int n : c.marks) list_.MarkItem(n);
    std::vector<int> walk;
    int position = -1;
    // The loop has no condition of its own: the position past the end is recorded before the
    // break, which is why each expected walk ends in 8, the item count plus one.
    for (list_.FirstMarked(position);; list_.NextMarked(position)) {
      walk.push_back(position);
      // Seven items allow at most eight positions, so the limit of 10 only stops a walk that never
      // ends.
      if (position > list_.ItemCount() || walk.size() > 10) break;
    }
    EXPECT_EQ(walk, c.walk) << "marks " << c.marks.size();
    list_.NextMarked(position);
    EXPECT_EQ(position, 8) << "a finished walk stays finished";
  }
}

TEST_F(PickListTest, RemovingAnEntryMovesTheMarksBelowIt) {
  list_.SetItemCount(5);
  list_.MarkItem(3);
  list_.MarkItem(5);
  // The mark of 3 goes and that of 5 moves to 4. Item 4 is DOCS, which MarkItem refuses, so moving
  // marks doesn't pass through the override.
  list_.MoveMarksDown(3);   // entry 3 taken out
  list_.SetItemCount(4);
  EXPECT_EQ(list_.Marked(), (std::set<int>{4}));
  // Growing the list again brings position 5 back; its old mark must have been cleared, not just
  // hidden by the smaller count.
  list_.SetItemCount(5);
  EXPECT_FALSE(list_.IsMarked(5)) << "no stale mark comes back";

  list_.MarkItem(1);
  list_.SwapMarks(1, 2);
  EXPECT_EQ(list_.Marked(), (std::set<int>{2, 4}));
}

TEST_F(PickListTest, TypeAheadSelectsTheFirstItemStartingWithTheText) {
  list_.SetTypeAhead();
  list_.AddSearchHeader(8, HeaderPos::kBottomLeft);
  struct Step {
    std::vector<KeyCode> keys;
    int current;
    const char* search;
  };
  // The steps build on each other. After "apr" on item 2, Backspace leaves "ap", whose first match
  // from the top is APPLE.TXT, so the highlight returns there. Down clears the text, so C starts a
  // new search instead of adding to "ap".
  const Step steps[] = {
      {{0x1E61}, 1, "a"},                  // a: APPLE.TXT
      {{0x1970, 0x1372}, 2, "apr"},        // p r: APRICOT.C
      {{0x2D78}, 2, "apr"},                // x matches nothing and is not taken
      {{keys::kBackspace}, 1, "ap"},
      {{keys::kDown}, 2, ""},              // moving clears the text
      {{0x2E43, 0x2348}, 5, "CH"},         // C H: CHERRY.PAS, any case
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    for (KeyCode k : step.keys) s_.Console().PushKey(k);
    s_.Run([&] { list_.RunWindow(); });
    EXPECT_EQ(list_.CurrentItem(), step.current) << "step " << i;
    EXPECT_EQ(list_.SearchText(), step.search) << "step " << i;
  }
  // Counted in bytes: three blanks, three for the corner in UTF-8 and two letters.
  EXPECT_EQ(s_.Row(7).substr(0, 3 + 3 + 2), "   └CH") << "the header shows the text";
}

TEST_F(PickListTest, EmptyListReportsNoItemsAndReturns) {
  std::vector<StatusCode> handled;
  list_.SetErrorHandler([&](int, StatusCode& code, const std::string& message) {
    handled.push_back(code);
    EXPECT_EQ(message, "No items to pick");
  });
  list_.SetItemCount(0);
  s_.Keys({keys::kEnter});
  auto end = s_.Run([&] { list_.RunWindow(); });
  EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned);
  // Shows that the empty list ended the run itself, not the queued Enter.
  EXPECT_EQ(list_.LastCommand(), cmdError);
  EXPECT_EQ(handled, std::vector<StatusCode>{28200});
  EXPECT_EQ(list_.TakeStatus(), 0) << "the status was only news";
}

TEST_F(PickListTest, ClicksHighlightThenSelect) {
  keys_.EnableMouseCommands();
  s_.Click(keys::kMouseLeft, 5, 8);         // BANANA.DOC
  s_.Run([&] { list_.RunWindow(); });
  EXPECT_EQ(list_.CurrentItem(), 3);
  s_.Click(keys::kMouseLeft, 6, 17);        // the bar's down arrow
  s_.Run([&] { list_.RunWindow(); });
  EXPECT_EQ(list_.CurrentItem(), 4);
  // The arrows take rows 3 and 6, so the track is rows 4 and 5.
  s_.Click(keys::kMouseLeft, 5, 17);        // the track's last cell: the last item
  s_.Run([&] { list_.RunWindow(); });
  EXPECT_EQ(list_.CurrentItem(), 7);
  s_.Click(keys::kMouseLeft, 20, 40);       // outside: nothing
  // The page now starts at 4, so row 6 holds item 4 + 3 = 7, which is already highlighted. A click
  // on another item only moves the highlight; this one ends the run with pkSelect.
  s_.Click(keys::kMouseLeft, 6, 6);         // the highlighted item: selects it
  auto end = s_.Run([&] { list_.RunWindow(); });
  EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << test::Describe(end);
  EXPECT_EQ(list_.LastCommand(), pkSelect);
  EXPECT_EQ(list_.SelectedItemText(), "ZEBRA");
}

TEST_F(PickListTest, TheWheelMovesTheHighlightByThree) {
  keys_.EnableMouseCommands();
  struct Case { KeyCode notch; int current; };
  // The pointer stays on row 4 throughout, so the moves come from the notch and not from the item
  // under it: 1 to 4, to 7, then no further.
  const Case notches[] = {
      {keys::kWheelDown, 4}, {keys::kWheelDown, 7}, {keys::kWheelDown, 7},  // stops at the last
      {keys::kWheelUp, 4}, {keys::kWheelUp, 1},
  };
  for (const Case& c : notches) {
    s_.Click(c.notch, 4, 8);
    s_.Run([&] { list_.RunWindow(); });
    EXPECT_EQ(list_.CurrentItem(), c.current) << "notch " << std::hex << c.notch;
  }
}

TEST_F(PickListTest, CommandsThePickListDoesNotKnowEndTheRun) {
  // The list was built before this, but it was given a pointer to the same processor, so the new
  // binding works in it. The list has no use for 202, so the command ends the run and is left in
  // LastCommand() for the caller.
  keys_.AddKeyBinding(202, keys::F(2));
  struct Case { KeyCode key; CommandCode last; };
  const Case cases[] = {{keys::kEnter, 3}, {keys::kEsc, 4}, {keys::F(2), 202}};
  for (const Case& c : cases) {
    s_.Console().PushKey(c.key);
    auto end = s_.Run([&] { list_.RunWindow(); });
    EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << std::hex << c.key;
    EXPECT_EQ(list_.LastCommand(), c.last) << std::hex << c.key;
  }
}

}  // namespace
}  // namespace fvx
