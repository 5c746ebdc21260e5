// The directory list: what one reading lists (drives, "..", directories
// under any pattern, matching files, hidden and system files), masks and
// directories as they are resolved, moving in a run (".." and drive
// entries), the capacity, the empty-list reports, and taking entries out
// with their marks.
#include "tests/filesel/filesel_fixture.h"

#include "filesel/dir_path.h"

namespace fvx::test {
namespace {

// Reads real directories through DOS paths and checks the list at each stage: the entries after a
// reading, the paths they give, what keys do in a run, what is reported, and which marks remain
// after a removal. The constructor lays out one small tree on drive C, and tests that need more
// add to it before they read. A list shows the disk as it was when read, so files must exist
// before List or LoadList. Messages gather in reports_, which a test clears between cases when it
// counts them.
class DirListTest : public FileselTest {
 protected:
  DirListTest() {
    File("README.TXT");
    File("NOTES.DOC");
    Dir("DOCS");
    File("DOCS\\A.TXT");
    File("DOCS\\B.TXT");
    File("DOCS\\C.DOC");
    Dir("DOCS\\LETTERS");
    File("DOCS\\LETTERS\\L1.TXT");
    File("DOCS\\.profile");   // hidden: BASHRC-style names get an alias
  }
};

// The pattern selects files only: LETTERS is listed under *.TXT and *.doc alike. The drive being
// listed has no entry of its own, so D comes first here.
TEST_F(DirListTest, OneReadingListsDrivesDirectoriesThenMatchingFiles) {
  const struct {
    const char* mask;
    Names expected;
    const char* directory;   // as the list holds it
  } cases[] = {
      // The root: no "..".
      {"C:\\*.*", {"D", "DOCS", "NOTES.DOC", "README.TXT"}, "C:\\"},
      // ".." once although the search gives it too, "." never; every
      // directory under *.TXT, and only the matching files.
      {"C:\\DOCS\\*.TXT", {"D", "..", "LETTERS", "A.TXT", "B.TXT"}, "C:\\DOCS\\"},
      // Hidden files are listed (under their 8.3 alias).
      {"C:\\DOCS\\*.*", {"D", "..", "LETTERS", "A.TXT", "B.TXT", "C.DOC", "PROFIL~1"},
       "C:\\DOCS\\"},
      // A directory named without wildcards is listed with "*.*".
      {"C:\\DOCS", {"D", "..", "LETTERS", "A.TXT", "B.TXT", "C.DOC", "PROFIL~1"}, "C:\\DOCS\\"},
      // "..", lower case and a relative mask resolve to the real directory.
      {"docs\\letters\\..\\*.doc", {"D", "..", "LETTERS", "C.DOC"}, "C:\\DOCS\\"},
      // No pattern: "*.*".
      {"C:\\DOCS\\LETTERS\\", {"D", "..", "L1.TXT"}, "C:\\DOCS\\LETTERS\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    auto list = List(c.mask);
    EXPECT_EQ(NamesOf(*list), c.expected);
    EXPECT_EQ(list->Directory(), c.directory);
    // The mask is the resolved directory followed by the pattern, so a relative or lower-case mask
    // is not kept as it was typed.
    EXPECT_EQ(list->Mask(), std::string(c.directory) + NamePart(list->Mask()));
    EXPECT_TRUE(reports_.empty());
  }
}

// The pipe sorts among the files by name as item 4, after D, DOCS and NOTES.DOC, and its system
// attribute does not change its kind.
TEST_F(DirListTest, AFifoIsAListedSystemFileAndKindsFollowTheEntries) {
  ASSERT_EQ(std::system(("mkfifo '" + HostOf("PIPE").string() + "'").c_str()), 0);
  auto list = List("C:\\*.*");
  ASSERT_EQ(NamesOf(*list), (Names{"D", "DOCS", "NOTES.DOC", "PIPE", "README.TXT"}));
  EXPECT_EQ(list->Entry(4).Attr() & dosattr::kSystem, dosattr::kSystem);
  const std::uint8_t kinds[] = {kKindDirectory, kKindDirectory, kKindFile, kKindFile, kKindFile};
  // Items count from 1, the array from 0.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(list->ItemClass(n), kinds[n - 1]) << n;
}

// Item 0 and the item after the last give an empty name rather than an error. ListDirectory drops
// the closing backslash that Directory keeps, except at the root, where "C:" alone would mean the
// drive's current directory.
TEST_F(DirListTest, ResultsAndPaths) {
  auto list = List("C:\\DOCS\\*.*");
  EXPECT_EQ(list->EntryName(0), "");
  EXPECT_EQ(list->EntryName(list->Count() + 1), "");
  EXPECT_EQ(list->EntryPath(1), "D") << "a drive entry gives its letter";
  EXPECT_EQ(list->EntryPath(4), "C:\\DOCS\\A.TXT");
  EXPECT_EQ(list->ListDirectory(), "C:\\DOCS");
  EXPECT_EQ(List("C:\\*.*")->ListDirectory(), "C:\\");
  EXPECT_EQ(list->ChosenEntry(), DirEntry()) << "nothing chosen before a run";
  EXPECT_EQ(list->ChosenPath(), "");
}

// The pattern *.TXT goes along into each directory entered, which is why DOCS shows A.TXT as its
// first file with LETTERS just above it.
TEST_F(DirListTest, EnterDirectoryAndParentInsideOneRun) {
  auto list = List("C:\\DOCS\\LETTERS\\*.TXT");
  ASSERT_EQ(NamesOf(*list), (Names{"D", "..", "L1.TXT"}));
  // ".." (item 2), then LETTERS (item 3 in C:\DOCS\, above the first
  // file, which is highlighted), then Esc.
  session_.Keys({keys::kUp, keys::kEnter, keys::kUp, keys::kEnter, keys::kEsc});
  session_.Run([&] { list->RunWindow(); });
  EXPECT_EQ(list->LastCommand(), pkQuit);
  EXPECT_EQ(list->Directory(), "C:\\DOCS\\LETTERS\\");

  list->SetMaskHeader(true, 1, 30, HeaderPos::kTopCentre);
  // A new mask takes effect with LoadList; the list is back on LETTERS with L1.TXT highlighted, so
  // the same first two keys lead to the parent.
  list->SetMask("C:\\DOCS\\LETTERS\\*.TXT", dosattr::kAny);
  list->LoadList();
  session_.Keys({keys::kUp, keys::kEnter});   // to C:\DOCS\, waiting there
  session_.Run([&] { list->RunWindow(); });
  EXPECT_EQ(list->Directory(), "C:\\DOCS\\") << "the real parent, not DOCS\\LETTERS\\..\\";
  EXPECT_EQ(list->Mask(), "C:\\DOCS\\*.TXT");
  EXPECT_NE(session_.Row(3).find(" C:\\DOCS\\*.TXT "), std::string::npos) << session_.Dump();
}

// Each drive has a current directory of its own. Choosing D lists D:\WORK because that is where D
// stands, and the entries then offer C instead of D.
TEST_F(DirListTest, ADriveEntryListsThatDrivesDirectoryAndChangesNoCurrentDirectory) {
  Dir("D:\\WORK");
  File("D:\\WORK\\W.TXT");
  ASSERT_EQ(ChangeDirectory("D:\\WORK"), doserr::kOk);
  ASSERT_EQ(ChangeDirectory("C:\\DOCS"), doserr::kOk);
  auto list = List("C:\\DOCS\\*.*");
  session_.Keys({keys::kHome, keys::kEnter, keys::kEsc});   // D, its entry first
  session_.Run([&] { list->RunWindow(); });
  EXPECT_EQ(list->Directory(), "D:\\WORK\\");
  EXPECT_EQ(NamesOf(*list), (Names{"C", "..", "W.TXT"}));
  // Moving about in the list must leave the process where it was, or relative names used after the
  // picker would mean other files.
  EXPECT_EQ(CurrentDriveLetter(), 'C');
  EXPECT_EQ(CurrentDirectory('C'), "C:\\DOCS");
  EXPECT_EQ(CurrentDirectory('D'), "D:\\WORK");
  EXPECT_EQ(FullDirectory("D:"), "D:\\WORK\\");
  EXPECT_EQ(FullDirectory("C:\\NOPE"), "C:\\NOPE\\") << "a path that cannot be entered";
}

// The drive entries and ".." do not come from the search, so they are there even when it fails and
// leave a way out of the list.
TEST_F(DirListTest, ADirectoryThatCannotBeListedShowsTheDriveEntriesAndItsParent) {
  auto list = List("C:\\NOPE\\*.*");
  EXPECT_EQ(NamesOf(*list), (Names{"D", ".."}));
  EXPECT_TRUE(reports_.empty()) << "not empty, so nothing is reported";
}

// Without the directory attribute the drive entries and ".." are left out too; only then can the
// count reach 0 and a report be made. The two rows tell a directory with no match from one that
// does not exist.
TEST_F(DirListTest, AnEmptyListReportsWhy) {
  const struct {
    const char* mask;
    std::uint8_t attr;
    const char* report;
  } cases[] = {
      {"C:\\*.XYZ", dosattr::kAny & ~dosattr::kDirectory, "20018 No matching files"},
      {"C:\\NOPE\\*.*", dosattr::kAny & ~dosattr::kDirectory, "20003 Path not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    reports_.clear();
    auto list = DirectoryList::CreateDirList({20, 4, 60, 22}, PickColorsForTest(), 0, 37800);
    // The handler is in place before LoadList, since the report is made during the reading. It
    // leaves the code as it is, so the status of 0 checked below is the list's own doing.
    list->SetErrorHandler([this](int, StatusCode& code, const std::string& message) {
      reports_.push_back(std::to_string(code) + " " + message);
    });
    list->SetMask(c.mask, c.attr);
    list->LoadList();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(reports_, (Names{c.report}));
    EXPECT_EQ(list->Status(), 0) << "cleared: it never stops a later run";
  }
}

// Two of the 608 places go to D and "..", which leaves 606 for files: F1000 to F1605, the last at
// index 607.
TEST_F(DirListTest, The609thEntryIsRefusedWithTooManyFiles) {
  for (int i = 0; i < 620; ++i) File("MANY\\F" + std::to_string(1000 + i) + ".TXT");
  auto list = List("C:\\MANY\\*.*");
  EXPECT_EQ(list->Capacity(), 608);
  EXPECT_EQ(list->Count(), 608);
  EXPECT_EQ(reports_, (Names{"22200 Too many files"})) << "once, for the file pass";
  const Names names = NamesOf(*list);
  EXPECT_EQ(names[0], "D");
  EXPECT_EQ(names[1], "..");
  EXPECT_EQ(names[607], "F1605.TXT") << "the files in the order of the find";
}

// In the first case 606 directories, S1000 to S1605, fill the list and both passes are cut short.
// In the second, 2 + 100 entries leave room for 506 files, so the last is F1505.TXT.
TEST_F(DirListTest, TooManyFilesIsReportedOncePerReadingHoweverManyPassesAreRefused) {
  const struct {
    const char* what;
    int dirs, files;
    const char* last;   // the 608th entry
  } cases[] = {
      {"the directory pass and the file pass refused", 700, 5, "S1605"},
      {"only the file pass refused", 100, 600, "F1505.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Directories left from the case before would take places and shift the last entry.
    std::filesystem::remove_all(HostOf("BIG"));
    for (int i = 0; i < c.dirs; ++i) Dir("BIG\\S" + std::to_string(1000 + i));
    for (int i = 0; i < c.files; ++i) File("BIG\\F" + std::to_string(1000 + i) + ".TXT");
    reports_.clear();
    auto list = List("C:\\BIG\\*.*");
    EXPECT_EQ(list->Count(), 608);
    EXPECT_EQ(list->EntryName(608), c.last);
    EXPECT_EQ(reports_, (Names{"22200 Too many files"}));
    // Refreshing alone works on the entries already held; only MarkForReread makes the next
    // refresh go to the disk, where the limit is met again.
    list->RefreshList(true);
    EXPECT_EQ(reports_.size(), 1U) << "a refresh without a reading says nothing";
    list->MarkForReread();
    list->RefreshList(true);
    EXPECT_EQ(reports_.size(), 2U) << "a new reading says it again";
  }
}

// Taking out R1 drops its own mark and moves R3 from item 5 to item 4, mark and line with it.
TEST_F(DirListTest, RemoveEntryMovesTheMarksWithTheEntries) {
  for (const char* name : {"R1", "R2", "R3", "R4"}) File(std::string("REM\\") + name);
  auto list = List("C:\\REM\\*.*");
  ASSERT_EQ(NamesOf(*list), (Names{"D", "..", "R1", "R2", "R3", "R4"}));
  list->MarkItem(3);
  list->MarkItem(5);
  list->MarkItem(2);   // "..": never marked
  list->RemoveEntry(3);
  EXPECT_EQ(NamesOf(*list), (Names{"D", "..", "R2", "R3", "R4"}));
  EXPECT_EQ(MarksOf(*list), (std::vector<int>{4}));
  EXPECT_EQ(list->ItemText(4).substr(0, 3), "R3 ") << "the lines move with the entries";
  // Numbers outside the list change nothing.
  list->RemoveEntry(0);
  list->RemoveEntry(9);
  EXPECT_EQ(list->Count(), 5);
  // R4 is item 5 by now, so R3 and R4 are both marked and R2 alone is left of the files.
  list->MarkItem(5);
  list->RemoveMarked();
  EXPECT_EQ(NamesOf(*list), (Names{"D", "..", "R2"}));
  EXPECT_EQ(list->ItemCount(), 3);
}

// The width of 28 does not count the blank on each side. The long mask has 31 characters, so the
// drive "C:", three dots and the last 23 characters are kept: 2 + 3 + 23 = 28.
TEST_F(DirListTest, TheMaskHeaderShortensLongMasks) {
  const struct {
    const char* mask;
    bool full;
    const char* shown;
  } cases[] = {
      {"C:\\DOCS\\*.TXT", true, " C:\\DOCS\\*.TXT "},
      {"C:\\DOCS\\*.TXT", false, " *.TXT "},
      {"C:\\A\\VERY\\DEEP\\TREE\\OF\\DIRS\\*.*", true, " C:...Y\\DEEP\\TREE\\OF\\DIRS\\*.* "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryList::MaskHeaderText(c.mask, c.full, 28, 1), c.shown) << c.mask;
  }
}

// The backslash between the parts belongs to neither, except after a drive, where "C:\" and "C:"
// are different directories.
TEST(DirPath, DirectoryAndNameParts) {
  const struct {
    const char* mask;
    const char* directory;
    const char* name;
  } cases[] = {
      {"C:\\DOCS\\*.TXT", "C:\\DOCS", "*.TXT"},
      {"C:\\*.*", "C:\\", "*.*"},
      {"C:*.*", "C:", "*.*"},
      {"DOCS\\", "DOCS", ""},
      {"*.TXT", "", "*.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryPart(c.mask), c.directory) << c.mask;
    EXPECT_EQ(NamePart(c.mask), c.name) << c.mask;
  }
}

}  // namespace
}  // namespace fvx::test
