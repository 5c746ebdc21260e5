// Long paths in the directory list and the tree: every path field holds
// 255 characters, so a directory or file with a path of any length up to
// that is listed, entered and chosen as itself; a longer one is left out
// (its path, cut, would name another place), and only the mask header is
// shortened, for display.
#include <gtest/gtest.h>

#include "filesel/dir_tree.h"
#include "tests/filesel/deep_path.h"
#include "tests/filesel/filesel_fixture.h"

namespace fvx::test {
namespace {

constexpr std::size_t kLengths[] = {66, 75, 84, 255};

class LongPathTest : public FileselTest {
 protected:
  static int IndexOf(const DirectoryList& list, const std::string& name) {
    for (int n = 1; n <= list.Count(); ++n) {
      if (list.EntryName(n) == name) return n;
    }
    return 0;
  }
};

TEST_F(LongPathTest, AFileOfEveryPathLengthUpTo255IsListedAndChosenAsItself) {
  for (const std::size_t length : kLengths) {
    SCOPED_TRACE(length);
    const DeepPath file(length);
    ASSERT_EQ(file.Dos().size(), length);
    File(file.Host(), "x");
    auto list = List(file.DosParent() + "\\*.*");
    EXPECT_EQ(list->Directory(), file.DosParent() + "\\");
    EXPECT_EQ(list->ListDirectory(), file.DosParent());
    EXPECT_EQ(list->Mask(), file.DosParent() + "\\*.*");
    const int n = IndexOf(*list, file.Last());
    ASSERT_NE(n, 0) << "listed";
    EXPECT_EQ(list->EntryPath(n), file.Dos());

    // Walked to from its grandparent in one run: into the directory, and
    // the file (highlighted as the first file) chosen.
    const DeepPath dir(file.DosParent().size());
    auto walk = List(dir.DosParent() + "\\*.*");
    walk->SetMaskHeader(true, 1, 30, HeaderPos::kTopCentre);
    session_.Keys({keys::kEnd, keys::kEnter, keys::kEnter});
    session_.Run([&] { walk->RunWindow(); });
    EXPECT_EQ(walk->LastCommand(), pkSelect);
    EXPECT_EQ(walk->ChosenPath(), file.Dos());
    // The header shows the mask's start and end; the mask itself is whole.
    const std::string header = DirectoryList::MaskHeaderText(walk->Mask(), true, 28, 1);
    EXPECT_NE(session_.Row(3).find(header), std::string::npos) << session_.Dump();
    if (walk->Mask().size() > 28) {
      EXPECT_TRUE(header.starts_with(" C:...")) << header;
    }
    EXPECT_TRUE(header.ends_with("\\*.* ")) << header;
    std::filesystem::remove_all(HostOf("LEVEL001"));
  }
}

TEST_F(LongPathTest, AnEntryWhosePathWouldBeLongerThan255IsLeftOut) {
  const DeepPath at_limit(255);
  const DeepPath beyond(256);
  ASSERT_EQ(at_limit.DosParent(), beyond.DosParent()) << "one directory holds both";
  ASSERT_EQ(at_limit.Last(), "ZZZZZZZ.Z");
  File(at_limit.Host());
  File(beyond.Host());
  Dir(at_limit.HostParent() + "/DDDDDDD.D");    // 255 characters
  Dir(at_limit.HostParent() + "/EEEEEEEE.E");   // 256
  auto list = List(at_limit.DosParent() + "\\*.*");
  EXPECT_EQ(NamesOf(*list), (Names{"D", "..", "DDDDDDD.D", "ZZZZZZZ.Z"}))
      << "the directory and the file of 256 characters are not listed";
  EXPECT_EQ(list->EntryPath(3).size(), 255U);
}

class LongTreePathTest : public FileselTest {};

TEST_F(LongTreePathTest, ADirectoryOfEveryPathLengthUpTo255IsInTheTreeAndChosenAsItself) {
  for (const std::size_t length : kLengths) {
    SCOPED_TRACE(length);
    const DeepPath dir(length);
    Dir(dir.Host());
    ASSERT_EQ(ChangeDirectory(dir.Dos()), doserr::kOk);
    auto tree = filesel::DirTree::CreateDirTree({28, 4, 53, 22}, PickColorsForTest(), 0, 3990);
    tree->TreeOptionsOn(filesel::treeopt::kUpperCase | filesel::treeopt::kFlagCurrent);
    tree->RefreshTree();
    EXPECT_EQ(tree->Count(), static_cast<int>(dir.names.size()) + 1) << "the root and each level";
    EXPECT_EQ(tree->TreePath(tree->Count()), dir.Dos());
    EXPECT_EQ(tree->CurrentItem(), tree->Count()) << "the current directory is highlighted";
    session_.Keys({keys::kEnter});
    session_.Run([&] { tree->RunWindow(); });
    EXPECT_EQ(tree->ChosenDirectory(), dir.Dos());

    // The directory list lists it as itself, its parent and nothing more.
    auto list = List(tree->ChosenDirectory());
    EXPECT_EQ(list->ListDirectory(), dir.Dos());
    EXPECT_EQ(NamesOf(*list), (Names{"D", ".."}));
    ChangeDirectory("C:\\");
    std::filesystem::remove_all(HostOf("LEVEL001"));
  }
}

}  // namespace
}  // namespace fvx::test
