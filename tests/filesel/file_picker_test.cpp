// The file picker: its keys on the shared processor, one showing on the
// screen, how each way out ends it (a file, nothing, the marked files),
// walking into directories, the sort keys, the mask reset, help, type-ahead,
// marks on files only, and an empty listing.
#include "tests/filesel/filesel_fixture.h"

#include "toolkit/color_roles.h"

namespace fvx::test {
namespace {

class FilePickerTest : public FileselTest {
 protected:
  FilePickerTest() {
    File("README.TXT", std::string(512, 'r'), Stamp{1994, 3, 7, 14, 5});
    File("NOTES.TXT", "notes", Stamp{1995, 1, 2, 9, 30});
    File("BIG.DAT", std::string(2000, 'b'), Stamp{1993, 5, 5, 12, 0});
    File("DOCS\\A.TXT", "aaa");
    File("DOCS\\B.DOC", "b");
    // This comes after the files in DOCS because creating an entry in a directory renews the
    // directory's own modification time; the date set here has to be the last change.
    Dir("DOCS", Stamp{1994, 1, 1, 0, 30});
    picker_ = Picker();
    shell_.state.CurrentDir = "C:\\";
  }

  // One showing on `mask` with the keys given; the result, unless the
  // script ran out first.
  std::string Show(const std::string& mask, std::initializer_list<KeyCode> keys) {
    // The assignment inside the run never happens when the keys run out, so this text tells a
    // cut-short showing from one that returned an empty path.
    std::string result = "(script ran out)";
    session_.Keys(keys);
    outcome_ = session_.Run([&] { result = picker_->RunFilePicker(mask); });
    return result;
  }
  Names Listed() { return NamesOf(*picker_); }

  std::unique_ptr<FilePicker> picker_;
  ScriptedSession::Outcome outcome_;
};

TEST_F(FilePickerTest, ItsKeysOnTheSharedProcessor) {
  const struct {
    KeyCode key;
    int command;
    const char* what;
  } cases[] = {
      {keys::kKeypadStar, fpMaskReset, "keypad *: one key with *"},
      {0x092A, fpMaskReset, "*"},
      {keys::F(1), fpHelp, "F1"},
      {keys::F(2), fpSortName, "F2"},
      {keys::F(3), fpSortSize, "F3"},
      {keys::F(4), fpSortDate, "F4"},
      {0x260C, fpCtrlL, "Ctrl-L"},
      {keys::F(10), fpBrowseMarked, "F10"},
      {keys::kMouseRight, fpCancel, "right button, was Esc"},
      {keys::kMouseBoth, pkSelect, "both buttons, were help"},
      {keys::kEnter, pkSelect, "Enter"},
      {keys::kSpace, pkToggleMark, "Space"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PickListCommands().Lookup({c.key}), c.command) << c.what;
  }
}

TEST_F(FilePickerTest, AShowingOnTheScreen) {
  // Taken after the fixture made its files. Creating or removing an entry in drive C's root during
  // the showing would move that directory's time past this moment.
  const auto before = std::filesystem::file_time_type::clock::now();
  Show("C:\\*.*", {keys::kSpace});
  ASSERT_EQ(outcome_.how, ScriptedSession::Ended::kScriptEnd);
  EXPECT_EQ(shell_.notes, (Names{"Getting files"}));
  EXPECT_EQ(session_.Rows(3, 10),
            (Names{
                "                  ┌──────────────── C:\\*.* ─────────────────┐                   ",
                "                  │ D:                                      ↑                   ",
                "                  │ DOCS             <dir> 01/01/94 12:30a  ░                   ",
                "                  │►BIG.DAT           2000 05/05/93 12:00p◄ ░                   ",
                "                  │ NOTES.TXT            5 01/02/95 09:30a  ░                   ",
                "                  │ README.TXT         512 03/07/94 02:05p  ░                   ",
                "                  │                                         ░                   ",
                "                  │                                         ░                   ",
            }))
      << session_.Dump();
  EXPECT_EQ(session_.RowTrimmed(23),
            "                  └            ─────────────────────────────┘")
      << "the type-ahead header, bottom left";
  const ColorSet colors = PickColorsForTest();
  EXPECT_EQ(session_.AttrAt(7, 21), colors[color_role::kSelItem].color) << "the highlight moved on";
  EXPECT_EQ(session_.AttrAt(6, 21), colors[color_role::kMarkedItem].color);
  EXPECT_EQ(session_.AttrAt(5, 21), colors[color_role::kAltItem].color) << "a directory";
  EXPECT_LT(std::filesystem::last_write_time(c_), before) << "nothing written";
}

TEST_F(FilePickerTest, HowAShowingEnds) {
  const auto click = [this](KeyCode button) {
    // Item 4 is on row 7, three rows below its number.
    session_.Click(button, 7, 30);   // on NOTES.TXT, the highlighted line
  };
  const struct {
    const char* what;
    std::function<void()> script;
    const char* result;
    int files_to_browse;
  } cases[] = {
      {"Enter on a file", [&] { session_.Keys({keys::kEnter}); }, "C:\\NOTES.TXT", 0},
      {"both buttons", [&] { click(keys::kMouseBoth); }, "C:\\NOTES.TXT", 0},
      {"Esc", [&] { session_.Keys({keys::kEsc}); }, "", 0},
      {"the right button", [&] { click(keys::kMouseRight); }, "", 0},
      {"F10 without marks", [&] { session_.Keys({keys::F(10)}); }, "", 0},
      {"F10 with two marks", [&] { session_.Keys({keys::kSpace, keys::kSpace, keys::F(10)}); }, "",
       2},
  };
  shell_.state.MouseEnabled = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A value no case expects, so that the 0 in most cases proves the showing wrote the field.
    shell_.state.FilesToBrowse = 9;
    shell_.state.PickerItem = 4;   // NOTES.TXT
    c.script();
    std::string result;
    ASSERT_EQ(session_.Run([&] { result = picker_->RunFilePicker("C:\\*.*"); }).how,
              ScriptedSession::Ended::kReturned)
        << session_.Dump();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shell_.state.FilesToBrowse, c.files_to_browse);
    EXPECT_FALSE(picker_->IsShown());
    // Checked only where a file was picked: \"notes\" is 5 bytes long. Cases without a result
    // could still hold the size from an earlier case.
    if (!std::string(c.result).empty()) {
      EXPECT_EQ(shell_.state.CurrentFileSize, 5);
    }
  }
  // After F10 the marks stay for the marked-files walk, in list order.
  int position = 0;
  // This relies on the two-mark case being the last in the table: its Spaces marked items 4 and 5,
  // starting from the highlight on NOTES.TXT.
  picker_->FirstMarked(position);
  EXPECT_EQ(picker_->EntryName(position), "NOTES.TXT");
  picker_->NextMarked(position);
  EXPECT_EQ(picker_->EntryName(position), "README.TXT");
}

TEST_F(FilePickerTest, EnterOnADirectoryListsItAndOnlyAFileEndsIt) {
  // From BIG.DAT (the first file) up to DOCS; into DOCS, whose first file
  // A.TXT is highlighted; Enter views it.
  EXPECT_EQ(Show("C:\\*.*", {keys::kUp, keys::kEnter, keys::kEnter}),
            "C:\\DOCS\\A.TXT");
  EXPECT_EQ(shell_.state.CurrentDir, "C:\\DOCS");
  EXPECT_EQ(shell_.state.CurrentDrive, 'C');
  EXPECT_EQ(shell_.state.CurrentFileSize, 3);
  EXPECT_EQ(CurrentDirectory(), "C:\\") << "the process's directory stays";

  // Home goes to item 1, the entry for drive D, and Enter lists that drive. Esc then gives no
  // file, yet the shell's directory and drive stay where the walk led.
  EXPECT_EQ(Show("C:\\*.*", {keys::kHome, keys::kEnter, keys::kEsc}), "");
  EXPECT_EQ(shell_.state.CurrentDir, "D:\\");
  EXPECT_EQ(shell_.state.CurrentDrive, 'D');
}

TEST_F(FilePickerTest, SortKeysReadAgainClearTheMarksAndKeepTheOrder) {
  // By size the files run 5, 512, 2000 bytes, with DOCS still ahead of them. By date DOCS (January
  // 1994) falls between BIG.DAT (1993) and README.TXT (March 1994), so the first file is item 2
  // there and not 3.
  const struct {
    KeyCode key;
    std::uint8_t sort;
    Names listed;
    int first_file;
  } cases[] = {
      {keys::F(3), 1, {"D", "DOCS", "NOTES.TXT", "README.TXT", "BIG.DAT"}, 3},
      {keys::F(4), 2, {"D", "BIG.DAT", "DOCS", "README.TXT", "NOTES.TXT"}, 2},
      {keys::F(2), 0, {"D", "DOCS", "BIG.DAT", "NOTES.TXT", "README.TXT"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sort));
    // Two files are marked before the sort key, so a marked count of 0 afterwards shows that the
    // key cleared them.
    Show("C:\\*.*", {keys::kSpace, keys::kSpace, c.key});
    EXPECT_EQ(shell_.state.CurrentSort, c.sort);
    EXPECT_EQ(Listed(), c.listed);
    EXPECT_EQ(picker_->MarkedCount(), 0);
    EXPECT_EQ(picker_->CurrentItem(), c.first_file) << "the highlight on the first file";
  }
  // The order stays for the next showing.
  Show("C:\\*.*", {keys::F(4)});
  picker_ = Picker();
  Show("C:\\*.*", {});
  EXPECT_EQ(Listed(), cases[1].listed) << "a picker set up anew takes CurrentSort";
}

TEST_F(FilePickerTest, StarGoesBackToTheFileMaskInTheCurrentDirectory) {
  shell_.state.FileMask = "*.TXT";
  // The showing starts in DOCS, but the shell's directory and the process's are both the root of
  // C, so the star changes the directory as well as the pattern. DOCS is listed although it does
  // not match *.TXT.
  for (KeyCode star : {KeyCode{0x092A}, keys::kKeypadStar}) {
    Show("C:\\DOCS\\*.DOC", {star});
    EXPECT_EQ(picker_->Mask(), "C:\\*.TXT");
    EXPECT_EQ(Listed(), (Names{"D", "DOCS", "NOTES.TXT", "README.TXT"}));
  }
}

TEST_F(FilePickerTest, HelpThenBackToPickerItem) {
  shell_.state.PickerItem = 2;
  // Down takes the highlight from item 2 to item 3 before F1, so finding it on 2 again shows that
  // it was put back from PickerItem.
  Show("C:\\*.*", {keys::kDown, keys::F(1)});
  EXPECT_EQ(shell_.help_shown, 1);
  EXPECT_EQ(picker_->CurrentItem(), 2);
}

TEST_F(FilePickerTest, TypingANamesStartSelectsIt) {
  // This showing only fills the list; the typing below goes to RunWindow directly, on the items
  // already read.
  Show("C:\\*.*", {});
  session_.Type("re");
  session_.Run([&] { picker_->RunWindow(); });
  EXPECT_EQ(picker_->EntryName(picker_->CurrentItem()), "README.TXT");
  EXPECT_TRUE(session_.Row(23).starts_with("                  └re          ─")) << "the typed text";
}

TEST_F(FilePickerTest, OnlyFilesAreMarked) {
  // The two Spaces fall on D and DOCS and leave no mark; the three marks expected come from
  // Ctrl-Enter.
  Show("C:\\*.*", {keys::kHome, keys::kSpace, keys::kSpace, keys::kCtrlEnter});
  EXPECT_EQ(MarksOf(*picker_), (std::vector<int>{3, 4, 5})) << "not D: and not DOCS";
}

TEST_F(FilePickerTest, AnEmptyListingEndsTheShowingAsEscDoes) {
  const std::filesystem::path empty = temp_.Path() / "empty";
  std::filesystem::create_directories(empty);
  // The old session is destroyed before the new one is built; assigning straight away would have
  // both alive at once. The new one mounts C alone, so no entry for drive D keeps the listing from
  // being empty.
  dos_.reset();
  dos_ = std::make_unique<DosSession>("C=" + empty.string());
  // Starts as something other than the empty string, so the check below proves that the picker
  // returned one.
  std::string result = "unset";
  const auto outcome = session_.Run([&] { result = picker_->RunFilePicker("C:\\*.XYZ"); });
  EXPECT_EQ(outcome.how, ScriptedSession::Ended::kReturned) << "no key was needed";
  EXPECT_EQ(result, "");
  ASSERT_FALSE(session_.Console().Tones().empty());
  EXPECT_EQ(session_.Console().Tones().front().hz, 700) << "the list's report, as a tone";
}

}  // namespace
}  // namespace fvx::test
