// Sort orders: by name (drives, directories, files), by size (the size-0
// group by name with drives first) and by date (undated entries first),
// names compared byte by byte; and marks kept on their entries through a
// sort of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "filesel/dir_sort.h"
#include "tests/filesel/entries.h"
#include "tests/filesel/filesel_fixture.h"

namespace fvx::test {
namespace {

// Tests sorting at two levels: QuickSortEntries on a plain vector with the comparison that
// OrderTest returns, then a loaded list that sorts itself on RefreshList. The first level settles
// where drives, "..", directories and ties go; the second adds marks, line texts and the
// highlight, which have to agree with the new order.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// HUGE (2.5 GiB) and BIG (3 GiB) both exceed a signed 32-bit size, so a comparison in that type
// would put them wrong. FILE.TXT is empty and falls in the size-0 group.
std::vector<DirEntry> Scrambled() {
  return {
      FileEntry("FILE1.TXT", 5, Packed(1994, 6, 1, 10, 0)),
      DirectoryEntry("A1", Packed(1995, 1, 1, 0, 0)),
      FileEntry("HUGE", 5 * kGiB / 2, Packed(1997, 1, 1, 0, 0)),
      DirEntry::Drive('D'),
      FileEntry("FILE.TXT", 0, Packed(1994, 6, 1, 10, 0)),
      DirEntry::Parent(),
      FileEntry("BIG", 3 * kGiB, Packed(1993, 1, 1, 0, 0)),
      DirEntry::Drive('C'),
      FileEntry("FILE", 10, Packed(1996, 1, 1, 0, 0)),
  };
}

// FILE.TXT and FILE1.TXT share a date, so their names decide, and '.' sorts before '1' as a byte.
TEST(SortOrders, DrivesAndParentWhereEachOrderPutsThem) {
  const struct {
    SortOrder order;
    Names expected;
  } cases[] = {
      {SortOrder::kByName,
       {"C", "D", "..", "A1", "BIG", "FILE", "FILE.TXT", "FILE1.TXT", "HUGE"}},
      {SortOrder::kBySize,
       {"C", "D", "..", "A1", "FILE.TXT", "FILE1.TXT", "FILE", "HUGE", "BIG"}},
      {SortOrder::kByDate,
       {"C", "D", "..", "BIG", "FILE.TXT", "FILE1.TXT", "A1", "FILE", "HUGE"}},
  };
  for (const auto& c : cases) {
    std::vector<DirEntry> entries = Scrambled();
    // Both bounds are inclusive, hence size() - 1.
    QuickSortEntries(entries, 0, static_cast<int>(entries.size()) - 1, OrderTest(c.order), {});
    Names names;
    for (const DirEntry& e : entries) names.emplace_back(e.Name());
    EXPECT_EQ(names, c.expected) << static_cast<int>(c.order);
  }
  // A null comparison stands for keeping the order of the reading.
  EXPECT_EQ(OrderTest(SortOrder::kAsRead), nullptr);
}

class SortList : public FileselTest {};

TEST_F(SortList, MarksStayWithTheirEntriesThroughASort) {
  File("S\\AAA", "12345");
  File("S\\BBB", "1");
  File("S\\CCC", "123");
  File("S\\DDD", "12");
  auto list = List("C:\\S\\*.*");
  ASSERT_EQ(NamesOf(*list), (Names{"D", "..", "AAA", "BBB", "CCC", "DDD"}));
  list->MarkItem(3);   // AAA
  list->MarkItem(5);   // CCC
  list->SetSortRoutine(SortOrder::kBySize);
  // The sizes are 5, 1, 3 and 2 bytes, so AAA moves from item 3 to 6 while CCC stays at 5.
  list->RefreshList(true);
  ASSERT_EQ(NamesOf(*list), (Names{"D", "..", "BBB", "DDD", "CCC", "AAA"}));
  EXPECT_EQ(MarksOf(*list), (std::vector<int>{5, 6}));
  EXPECT_EQ(list->ItemText(6).substr(0, 4), "AAA ") << "lines rebuilt after the sort";
  // The highlight goes by position: item 3 is now BBB, and it does not follow AAA.
  EXPECT_EQ(list->CurrentItem(), 3) << "the highlight back on the first file";
}

// Sparse files past 2^32 and 2^33 that differ by a byte sort by their true
// size and show it in K.
TEST_F(SortList, FilesOfManyGibibytesSortByTheirTrueSize) {
  const struct {
    const char* name;
    std::int64_t size;
  } files[] = {{"S\\TWO", 4 * kGiB + 2}, {"S\\EIGHT", 8 * kGiB + 3}, {"S\\ONE", 4 * kGiB + 1},
               {"S\\SMALL", 4 * kGiB}};
  for (const auto& f : files) {
    File(f.name, "");
    std::filesystem::resize_file(HostOf(f.name), static_cast<std::uintmax_t>(f.size));
  }
  auto list = List("C:\\S\\*.*");
  list->SetSortRoutine(SortOrder::kBySize);
  list->RefreshList(true);
  ASSERT_EQ(NamesOf(*list), (Names{"D", "..", "SMALL", "ONE", "TWO", "EIGHT"}));
  EXPECT_EQ(list->ItemText(3).substr(0, 22), "SMALL         4194304K");
  EXPECT_EQ(list->ItemText(4).substr(0, 22), "ONE           4194305K");
  EXPECT_EQ(list->ItemText(6).substr(0, 22), "EIGHT         8388609K");
}

}  // namespace
}  // namespace fvx::test
