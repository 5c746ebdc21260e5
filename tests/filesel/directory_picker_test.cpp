// The directory picker as the user meets it: the tree in its window, the
// keys that end it, help, the tree and highlight kept between showings, a
// drive that has no tree, and the mouse.
#include "filesel/directory_picker.h"

#include <gtest/gtest.h>

#include "tests/filesel/tree_fixture.h"
#include "toolkit/mouse.h"

namespace fvx::filesel::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlU = 0x1615;

class DirectoryPickerTest : public TreeTest {
 protected:
  void SetUp() override {
    // The bindings the file picker and the member list add to the shared
    // processor: F2 ends a pick list with a command of the file picker's,
    // Ctrl-U asks for help.
    PickListCommands().AddKeyBinding(202, keys::F(2));
    PickListCommands().AddKeyBinding(pkPickerHelp, kCtrlU);
    MakeDirs({"DOS/UTIL", "TEMP"});
    MakeDirs(d_.Path(), {"X/Y"});
    StartDos(true);
    ASSERT_EQ(ChangeDirectory("C:\\DOS\\UTIL"), 0);
    picker_ = SetupDirectoryPicker(colors_);
    ASSERT_NE(picker_, nullptr);
  }

  // One showing with `keys`; the path it gave, or "(none)" when the script
  // ran out first.
  std::string Show(char drive, std::initializer_list<KeyCode> keys) {
    s_.Keys(keys);
    std::string path = "(none)";
    last_ = s_.Run([&] { path = RunDirectoryPicker(*picker_, services_, drive); });
    return path;
  }

  FakeServices services_;
  std::unique_ptr<DirTree> picker_;
  fvx::test::ScriptedSession::Outcome last_;
};

TEST_F(DirectoryPickerTest, TheTreeShowsInItsWindowWithTheCurrentDirectoryHighlighted) {
  Show('C', {});
  ASSERT_EQ(last_.how, Ended::kScriptEnd) << s_.Dump();
  const auto bars = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "─";
    return text;
  };
  const std::string blank26(26, ' ');
  EXPECT_EQ(Cells(3, 27, 53), "┌" + bars(26));
  EXPECT_EQ(Cells(4, 27, 53), "│ ┬─C:\\" + std::string(20, ' '));
  EXPECT_EQ(Cells(5, 27, 53), "│ ├─┬─DOS" + std::string(18, ' '));
  EXPECT_EQ(Cells(6, 27, 53), "│ │ └───UTIL" + std::string(15, ' '));
  EXPECT_EQ(Cells(7, 27, 53), "│ └───TEMP" + std::string(17, ' '));
  EXPECT_EQ(Cells(8, 27, 53), "│" + blank26);
  EXPECT_EQ(Cells(22, 27, 53), "│" + blank26);
  EXPECT_EQ(Cells(23, 27, 53), "└" + std::string(12, ' ') + bars(14)) << "the blank search header";
  // The highlight on UTIL is the highlight of a flagged (kind 1) item. It
  // covers the fill, one blank before the widest line (10) and twelve after.
  EXPECT_EQ(s_.AttrAt(6, 28), 0x4F);
  EXPECT_EQ(s_.AttrAt(6, 50), 0x4F);
  EXPECT_EQ(s_.AttrAt(6, 51), 0x1F);
  EXPECT_EQ(s_.AttrAt(5, 30), 0x1F);
  EXPECT_EQ(services_.notes, std::vector<std::string>{kGettingDirectories});
  EXPECT_FALSE(services_.note_open) << "the note is gone while the tree runs";
}

struct EndCase {
  const char* what;
  std::vector<KeyCode> keys;
  std::string path;
  int help_shown;
};

TEST_F(DirectoryPickerTest, EscGivesNothingAndEveryOtherEndingTheHighlightedDirectory) {
  const std::vector<EndCase> cases = {
      {"Esc", {keys::kEsc}, "", 0},
      {"Enter", {keys::kEnter}, "C:\\DOS\\UTIL", 0},
      {"Up, Enter", {keys::kUp, keys::kEnter}, "C:\\DOS", 0},
      {"Home, Enter: the root", {keys::kHome, keys::kEnter}, "C:\\", 0},
      {"F2, a command of the file picker's", {keys::kEnd, keys::F(2)}, "C:\\TEMP", 0},
      {"F1 shows help and the tree comes back", {keys::F(1), keys::kUp, keys::kEnter}, "C:\\DOS", 1},
      {"Ctrl-U too", {kCtrlU, kCtrlU, keys::kEsc}, "", 2},
      {"marking keys do nothing in the tree", {keys::kIns, keys::kSpace, keys::kEnter}, "C:\\DOS\\UTIL", 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    picker_ = SetupDirectoryPicker(colors_);
    services_.help_shown = 0;
    for (KeyCode key : c.keys) s_.Keys({key});
    std::string path;
    const auto end = s_.Run([&] { path = RunDirectoryPicker(*picker_, services_, 'C'); });
    ASSERT_EQ(end.how, Ended::kReturned) << Describe(end);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(services_.help_shown, c.help_shown);
    EXPECT_FALSE(picker_->IsShown());
  }
}

TEST_F(DirectoryPickerTest, TheTreeAndItsHighlightStayUntilAnotherDriveIsAskedFor) {
  EXPECT_EQ(Show('C', {keys::kEnd, keys::kEsc}), "");
  fs::create_directories(c_.Path() / "NEW");
  EXPECT_EQ(Show('c', {keys::kEnter}), "C:\\TEMP") << "reopened on TEMP, not read again";
  EXPECT_EQ(picker_->Count(), 4);

  ASSERT_EQ(ChangeDirectory("D:\\X"), 0);
  ASSERT_EQ(ChangeDirectory("C:"), 0);
  EXPECT_EQ(Show('D', {keys::kEnter}), "D:\\X") << "D is read and its current directory highlighted";
  EXPECT_EQ(picker_->Count(), 3);

  EXPECT_EQ(Show('C', {keys::kEnter}), "C:\\DOS\\UTIL");
  EXPECT_EQ(picker_->Count(), 5) << "C read again, NEW with it";
}

TEST_F(DirectoryPickerTest, ADriveWithNoTreeGivesNothingAfterThreeTones) {
  EXPECT_EQ(Show('C', {keys::kEnter}), "C:\\DOS\\UTIL");
  EXPECT_EQ(Show('Q', {}), "");
  ASSERT_EQ(last_.how, Ended::kReturned) << "no key is waited for";
  // "Invalid drive" from the refresh and from the run, then "No items to
  // pick", each through the default handler.
  ASSERT_EQ(s_.Console().Tones().size(), 3u);
  for (const ToneRecord& tone : s_.Console().Tones()) EXPECT_EQ(tone.hz, 700);
  EXPECT_EQ(Show('C', {keys::kEnter}), "C:\\DOS\\UTIL") << "and the next drive works";
}

TEST_F(DirectoryPickerTest, TheMouseIsConfinedToTheTreeWhileItRuns) {
  services_.state.MouseEnabled = true;
  Show('C', {});
  ASSERT_EQ(last_.how, Ended::kScriptEnd);
  MoveMouseTo(80, 1);
  EXPECT_EQ(MouseColumn(), 53);
  EXPECT_EQ(MouseRow(), 4);

  // A click moves the highlight, a click on the highlight picks it.
  s_.Click(keys::kMouseLeft, 5, 35).Click(keys::kMouseLeft, 5, 35);
  std::string path;
  s_.Run([&] { path = RunDirectoryPicker(*picker_, services_, 'C'); });
  EXPECT_EQ(path, "C:\\DOS");
  MoveMouseTo(80, 25);
  EXPECT_EQ(MouseColumn(), 80) << "free again afterwards";
  EXPECT_EQ(MouseRow(), 25);
}

}  // namespace
}  // namespace fvx::filesel::test
