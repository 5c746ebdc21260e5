// The directory tree: what the walk lists and in which order, the tree
// lines, paths, the table's limit, the highlight of the current directory,
// and construction with little memory.
#include "filesel/dir_tree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/filesel/tree_fixture.h"

namespace fvx::filesel::test {
namespace {

// Builds trees over real directories in a temporary root that serves as drive C, then compares
// paths, drawn lines, highlight and flags. Build creates the tree, sets its options and refreshes
// it, and Lines and Paths read the result back item by item. The walk sees the disk and the
// current directory as they are at the refresh, so directories, links and ChangeDirectory come
// before Build. Several tests depend on the table's size: 3990 bytes at 19 an entry hold 210
// entries.
constexpr Rect kArea{28, 4, 53, 22};
constexpr std::uint32_t kOptions = wopt::kClearOnShow | wopt::kPickKeys;

class DirTreeTest : public TreeTest {
 protected:
  // The tree as the directory picker configures it, built for drive C.
  DirTree& Build(TreeOptions options = treeopt::kUpperCase | treeopt::kFlagCurrent) {
    // A session that a test has started is kept, along with the current directory set in it.
    if (!dos_) StartDos();
    tree_ = DirTree::CreateDirTree(kArea, colors_, kOptions, 3990);
    EXPECT_NE(tree_, nullptr);
    // Options are set before the refresh because they decide the case of the names and the flag
    // given during it.
    tree_->TreeOptionsOn(options);
    tree_->RefreshTree();
    return *tree_;
  }
  // The drawn lines of all entries from 1 to the count, passed through Glyphs so that they compare
  // with the box characters in the expected text.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= tree_->Count(); ++n) {
      std::uint8_t kind = 0;
      std::string text;
      tree_->TreeLine(n, PickList::kModeDisplay, kind, text);
      lines.push_back(Glyphs(text));
    }
    return lines;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (int n = 1; n <= tree_->Count(); ++n) paths.push_back(tree_->TreePath(n));
    return paths;
  }

  // Destroyed before the session, which belongs to the base class. Tests that replace the session
  // must keep that order and reset the tree first.
  std::unique_ptr<DirTree> tree_;
};

struct LinesCase {
  const char* what;
  std::vector<std::string> dirs;
  std::vector<std::string> files;
  std::vector<std::string> lines;
};

// Each level adds two columns: a bar while the parent's level has more entries to come, a blank
// once it has ended. The piece before a name has a downward stroke only if the directory has
// children listed.
TEST_F(DirTreeTest, TreeLinesJoinEachDirectoryToItsParentAndSiblings) {
  const std::vector<LinesCase> cases = {
      {"C:\\ with DOS holding UTIL, and TEMP",
       {"DOS/UTIL", "TEMP"}, {},
       {"┬─C:\\", "├─┬─DOS", "│ └───UTIL", "└───TEMP"}},
      {"a drive with no subdirectories", {}, {"README.TXT"}, {"──C:\\"}},
      {"a branch goes on past a subtree (bar), ends (corner, then blank)",
       {"A/A1/A1X", "A/A2", "B/B1"}, {},
       {"┬─C:\\", "├─┬─A", "│ ├─┬─A1", "│ │ └───A1X", "│ └───A2", "└─┬─B", "  └───B1"}},
      {"names beginning with a dot and files are left out",
       {".HIDDEN/INSIDE", ".git", "VISIBLE"}, {"FILE.TXT", "VISIBLE/NOTE.TXT"},
       {"┬─C:\\", "└───VISIBLE"}},
  };
  // Every case gets a drive of its own, so no directory of an earlier one shows up in the lines.
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    fvx::test::TempDir root("fvx-tree-lines");
    MakeDirs(root.Path(), c.dirs);
    for (const std::string& file : c.files) std::ofstream(root.Path() / file) << "x";
    dos_ = std::make_unique<DosSession>("C=" + root.Path().string(), 0);
    Build();
    EXPECT_EQ(Lines(), c.lines);
    tree_.reset();
    dos_.reset();
  }
}

// A line takes two columns for each level, the root's included, and then the name. UTILITY at
// depth 2 has 2 * 3 = 6 columns of branches and 7 letters, 13 in all.
TEST_F(DirTreeTest, TheWidestLineAndTheItemWidthFollowTheDeepestName) {
  MakeDirs({"DOS/UTILITY", "TEMP"});
  DirTree& tree = Build();
  EXPECT_EQ(tree.LineWidth(), 2 * 3 + 7) << "UTILITY at depth 2";
  EXPECT_EQ(tree.ItemWidth(), 1 + 13 + 1) << "one blank of fill on each side";
}

TEST_F(DirTreeTest, TreePathOfTheRootAndOfEntriesBelowIt) {
  MakeDirs({"DOS/UTIL", "TEMP"});
  DirTree& tree = Build();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"C:\\", "C:\\DOS", "C:\\DOS\\UTIL", "C:\\TEMP"}));
  EXPECT_EQ(tree.TreePath(0), "");
  EXPECT_EQ(tree.TreePath(5), "") << "beyond the count";
}

// The walk goes down into each directory before its next sibling. Groups D10 to D29 take entries 2
// to 201, D30 is 202, and S0 to S7 fill 203 to 210.
TEST_F(DirTreeTest, AFullTableEndsTheWalkWhereItFilledUp) {
  // 30 directories of 9 subdirectories each: 301 entries with the root.
  for (int d = 0; d < 30; ++d) {
    for (int s = 0; s < 9; ++s) {
      fs::create_directories(c_.Path() / ("D" + std::to_string(10 + d)) / ("S" + std::to_string(s)));
    }
  }
  DirTree& tree = Build();
  EXPECT_EQ(tree.Capacity(), 210);
  ASSERT_EQ(tree.Count(), 210);
  // The root, 20 whole groups of 10, then D30 and its first eight.
  EXPECT_EQ(tree.TreePath(2), "C:\\D10");
  EXPECT_EQ(tree.TreePath(201), "C:\\D29\\S8");
  EXPECT_EQ(tree.TreePath(202), "C:\\D30");
  EXPECT_EQ(tree.TreePath(210), "C:\\D30\\S7");
  EXPECT_EQ(tree.Status(), 0) << "no message for a full table";
}

TEST_F(DirTreeTest, ADirectoryWhosePathCannotBeHeldIsLeftOutWithItsSubtree) {
  // Directories nested until the path is two characters short of what a
  // path name holds: "\\J" still fits below the deepest, "\\IIIIIIII" does not.
  std::string deep;
  std::size_t length = 2;  // "C:", each level adds "\\" and its name
  for (int level = 0; length < kPathNameMax - 2; ++level) {
    // Eight letters a level until less than that is left; the 1 taken off is the backslash before
    // the name.
    const std::size_t name = std::min<std::size_t>(8, kPathNameMax - 2 - length - 1);
    if (!deep.empty()) deep += "/";
    deep += std::string(name, static_cast<char>('A' + level % 8));
    length += 1 + name;
  }
  const int levels = static_cast<int>(std::count(deep.begin(), deep.end(), '/')) + 1;
  MakeDirs({deep + "/IIIIIIII/JJ", deep + "/J"});
  DirTree& tree = Build();
  // JJ would be a child of the directory left out, and is not listed either. J follows it in the
  // walk and still gets in, so a path too long ends only its own branch.
  ASSERT_EQ(tree.Count(), levels + 2) << "the root, every level and J";
  // Entry 1 is the root, so the deepest level is entry levels + 1. With "\J" the path is exactly
  // kPathNameMax characters long, which is still accepted.
  EXPECT_EQ(tree.TreePath(levels + 1).size(), kPathNameMax - 2);
  EXPECT_EQ(tree.TreePath(levels + 2), tree.TreePath(levels + 1) + "\\J");
}

// Following X11 or UP would come back to a directory already on the way down, without end. TOOLS
// leads to BIN from a different branch and is followed, but the same two links are left out again
// below it.
TEST_F(DirTreeTest, LinksBackUpTheTreeAreLeftOutAndOthersFollowed) {
  MakeDirs({"BIN/SUB", "DATA"});
  fs::create_directory_symlink(".", c_.Path() / "BIN" / "X11");       // itself
  fs::create_directory_symlink("..", c_.Path() / "BIN" / "UP");       // the root
  fs::create_directory_symlink("../BIN", c_.Path() / "DATA" / "TOOLS");  // across, no loop
  Build();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"C:\\", "C:\\BIN", "C:\\BIN\\SUB", "C:\\DATA",
                                               "C:\\DATA\\TOOLS", "C:\\DATA\\TOOLS\\SUB"}));
}

TEST_F(DirTreeTest, ADirectoryThatCannotBeReadIsListedWithoutChildren) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  MakeDirs({"A/LOCKED/INNER", "B"});
  fs::permissions(c_.Path() / "A" / "LOCKED", fs::perms::none);
  Build();
  // The rights come back before the comparison; without them this user could not delete INNER
  // again.
  fs::permissions(c_.Path() / "A" / "LOCKED", fs::perms::owner_all);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"C:\\", "C:\\A", "C:\\A\\LOCKED", "C:\\B"}));
}

// UTIL is entry 3, after the root and DOS. The loop makes sure that no other entry carries the
// flag, the parent on the way included.
TEST_F(DirTreeTest, TheCurrentDirectoryIsHighlightedAndFlagged) {
  MakeDirs({"DOS/UTIL", "TEMP"});
  StartDos();
  ASSERT_EQ(ChangeDirectory("C:\\DOS\\UTIL"), 0);
  DirTree& tree = Build();
  EXPECT_EQ(tree.CurrentItem(), 3);
  for (int n = 1; n <= tree.Count(); ++n) {
    EXPECT_EQ(tree.Entry(n).kind, n == 3 ? 1 : 0) << "entry " << n;
    EXPECT_EQ(tree.ItemClass(n), n == 3 ? 1 : 0) << "entry " << n;
  }
}

// The highlight does not depend on the flag option: with no options set, entry 2 is still the
// current item while its kind stays 0.
TEST_F(DirTreeTest, DefaultOptionsGiveLowerCaseNamesAndNoFlag) {
  MakeDirs({"DOS/UTIL"});
  StartDos();
  ASSERT_EQ(ChangeDirectory("C:\\DOS"), 0);
  DirTree& tree = Build(0);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"c:\\", "c:\\dos", "c:\\dos\\util"}));
  EXPECT_EQ(tree.CurrentItem(), 2) << "the current directory is found in any case";
  EXPECT_EQ(tree.Entry(2).kind, 0);
}

// kRebuild is checked to be off after a refresh, so that finding it off later shows the request
// was ignored. The rest of the same call still counts: kUpperCase is turned on.
TEST_F(DirTreeTest, OnlyTheLowByteOfTheOptionsCanBeTurnedOn) {
  StartDos();
  tree_ = DirTree::CreateDirTree(kArea, colors_, kOptions, 3990);
  ASSERT_NE(tree_, nullptr);
  tree_->RefreshTree();
  ASSERT_FALSE(tree_->TreeOptionIsOn(treeopt::kRebuild));
  tree_->TreeOptionsOn(treeopt::kRebuild | treeopt::kUpperCase);
  EXPECT_FALSE(tree_->TreeOptionIsOn(treeopt::kRebuild));
  EXPECT_TRUE(tree_->TreeOptionIsOn(treeopt::kUpperCase));
}

// With 3000 bytes free instead of the 3990 asked for, the table holds 157 whole entries of 19
// bytes. A budget of 18 is one byte short of a single entry, and no tree is made.
TEST_F(DirTreeTest, TheTableShrinksToTheFreeMemoryAndNeedsRoomForOneEntry) {
  StartDos(false, 3000);
  tree_ = DirTree::CreateDirTree(kArea, colors_, kOptions, 3990);
  ASSERT_NE(tree_, nullptr);
  EXPECT_EQ(tree_->Capacity(), 3000 / 19);
  EXPECT_EQ(LargestFreeBlock(), 3000 - 3000) << "the table took the whole budget";
  tree_.reset();
  EXPECT_EQ(LargestFreeBlock(), 3000) << "and gave it back";

  dos_.reset();
  StartDos(false, 18);
  // Cleared first, so that the status found afterwards comes from this call.
  StartupStatus() = 0;
  EXPECT_EQ(DirTree::CreateDirTree(kArea, colors_, kOptions, 3990), nullptr);
  EXPECT_EQ(StartupStatus(), status::kNoMemory);
}

// Zeros fill the number to three digits, so that order by name is order by number. It must not
// exceed 999: the subtraction is unsigned and would wrap with a fourth digit.
std::string Numbered(const char* stem, int n) {
  const std::string digits = std::to_string(n);
  return stem + std::string(3 - digits.size(), '0') + digits;
}

// Places are kept back for directories on the way that the walk has not reached. In the first case
// ZZ, CUR and HERE need three, so the root and A000 to A205 take 207 and the way fills 208 to 210.
// In the third, IN is met as entry 3 and the numbered directories run on to the end.
TEST_F(DirTreeTest, TheWayToTheCurrentDirectoryIsKeptHoweverManyDirectoriesComeBefore) {
  const struct {
    const char* what;
    std::vector<std::string> dirs;   // besides the numbered ones
    const char* numbered_in;         // where 300 directories A000.. are made
    const char* current;
    // The entries from 207 on, and the highlighted one.
    std::vector<std::string> last_paths;
    // 1 is the root, highlighted when the current directory is not in the tree.
    int highlighted;
  } cases[] = {
      {"300 directories before it at the root", {"ZZ/CUR/HERE"}, "", "C:\\ZZ\\CUR\\HERE",
       {"C:\\A205", "C:\\ZZ", "C:\\ZZ\\CUR", "C:\\ZZ\\CUR\\HERE"}, 210},
      {"300 before it in a directory, a later one not reached", {"BIG/ZZ/HERE", "OTHER"}, "BIG",
       "C:\\BIG\\ZZ\\HERE",
       {"C:\\BIG\\A204", "C:\\BIG\\A205", "C:\\BIG\\ZZ", "C:\\BIG\\ZZ\\HERE"}, 210},
      {"reached before the table fills: the walk as it always was", {"A000/IN"}, "",
       "C:\\A000\\IN", {"C:\\A204", "C:\\A205", "C:\\A206", "C:\\A207"}, 3},
      {"a hidden directory on the way: no room kept, none found", {".HIDE/IN"}, "",
       "C:\\HIDE~1\\IN", {"C:\\A205", "C:\\A206", "C:\\A207", "C:\\A208"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fvx::test::TempDir root("fvx-tree-chain");
    std::vector<std::string> dirs = c.dirs;
    for (int n = 0; n < 300; ++n) {
      // No slash is put before a name at the root, as it would make the path an absolute one.
      dirs.push_back((std::string(c.numbered_in).empty() ? "" : std::string(c.numbered_in) + "/") +
                     Numbered("A", n));
    }
    MakeDirs(root.Path(), dirs);
    dos_ = std::make_unique<DosSession>("C=" + root.Path().string(), 0);
    ASSERT_EQ(ChangeDirectory(c.current), 0);
    DirTree& tree = Build();
    ASSERT_EQ(tree.Count(), 210);
    const std::vector<std::string> paths = Paths();
    EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()), c.last_paths);
    EXPECT_EQ(tree.CurrentItem(), c.highlighted);
    // The root highlighted for want of a better entry is not flagged as the current directory.
    EXPECT_EQ(tree.Entry(c.highlighted).kind, c.highlighted == 1 ? 0 : 1);
    tree_.reset();
    dos_.reset();
  }
}

// ZZ gets a corner as the last branch of the root, although A206 to A299 exist on the disk: the
// lines join what the table holds. A205 keeps its open branch because ZZ follows it.
TEST_F(DirTreeTest, TheKeptWayDrawsAsTheLastBranchesOfTheTree) {
  MakeDirs({"ZZ/CUR/HERE"});
  for (int n = 0; n < 300; ++n) MakeDirs({Numbered("A", n)});
  StartDos();
  ASSERT_EQ(ChangeDirectory("C:\\ZZ\\CUR\\HERE"), 0);
  Build();
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"├───A205", "└─┬─ZZ", "  └─┬─CUR", "    └───HERE"}));
}

}  // namespace
}  // namespace fvx::filesel::test
