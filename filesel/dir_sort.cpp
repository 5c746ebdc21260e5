// Sort orders and the quicksort of a directory list: see dir_sort.h.
//
// The quicksort is the classic two-index partition around a copy of the
// middle entry. The copy lives outside the table, so swaps never move the
// pivot under the scan; the recursion is at worst as deep as the list is
// long, a few hundred entries.
#include "filesel/dir_sort.h"

#include <utility>

namespace fvx {

bool NameOrder(const DirEntry& x, const DirEntry& y) {
  if (x.IsDrive() != y.IsDrive()) return x.IsDrive();
  return x.Name() < y.Name();  // bytes compared unsigned; a prefix first
}

bool DirsFirstNameOrder(const DirEntry& x, const DirEntry& y) {
  if (x.IsDrive() != y.IsDrive()) return x.IsDrive();
  if (x.HasDirectoryBit() != y.HasDirectoryBit()) return x.HasDirectoryBit();
  return NameOrder(x, y);
}

bool SizeOrder(const DirEntry& x, const DirEntry& y) {
  if (x.Size() != y.Size()) return x.Size() < y.Size();
  return NameOrder(x, y);
}

bool DateOrder(const DirEntry& x, const DirEntry& y) {
  if (x.TimeDate() != y.TimeDate()) return x.TimeDate() < y.TimeDate();
  return NameOrder(x, y);
}

EntryBefore OrderTest(SortOrder order) {
  switch (order) {
    case SortOrder::kByName: return DirsFirstNameOrder;
    case SortOrder::kBySize: return SizeOrder;
    case SortOrder::kByDate: return DateOrder;
    case SortOrder::kAsRead: break;
  }
  return nullptr;
}

void QuickSortEntries(std::span<DirEntry> entries, int left, int right, EntryBefore before,
                      const std::function<void(int, int)>& swapped) {
  if (left >= right) return;
  auto at = [&entries](int k) -> DirEntry& { return entries[static_cast<std::size_t>(k)]; };
  int i = left;
  int j = right;
  const DirEntry pivot = at(left + (right - left) / 2);
  do {
    while (before(at(i), pivot)) ++i;
    while (before(pivot, at(j))) --j;
    if (i <= j) {
      std::swap(at(i), at(j));
      if (swapped) swapped(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) QuickSortEntries(entries, left, j, before, swapped);
  if (i < right) QuickSortEntries(entries, i, right, before, swapped);
}

}  // namespace fvx
