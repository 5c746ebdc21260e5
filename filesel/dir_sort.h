// Sort orders of a directory list.
//
// Each order is a strict "comes before" test over two entries; names within
// one directory are unique and drive entries differ from every name, so each
// test is a total order and the result does not depend on the order the
// entries were read in. The sort is an in-place quicksort over the entry
// table, 22-byte records swapped whole, that reports every swap so the
// owner can swap the marks of the two items with them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "filesel/dir_entry.h"

namespace fvx {

// The file picker's orders (the shell keeps the current one as a number:
// by name is 0, its state's initial value). kAsRead is the order of the
// find, which only reading again can give back.
enum class SortOrder : std::uint8_t { kByName = 0, kBySize = 1, kByDate = 2, kAsRead = 3 };

using EntryBefore = bool (*)(const DirEntry& x, const DirEntry& y);

// A drive entry before anything else, then the names byte by byte, a name
// that is the start of another first.
bool NameOrder(const DirEntry& x, const DirEntry& y);
// Drive entries, then directories, then files; by name within each.
bool DirsFirstNameOrder(const DirEntry& x, const DirEntry& y);
// Smaller first; equal sizes by name.
bool SizeOrder(const DirEntry& x, const DirEntry& y);
// Older first (date in the high half, compared unsigned); equal by name.
bool DateOrder(const DirEntry& x, const DirEntry& y);

// The test of an order; nullptr for kAsRead.
EntryBefore OrderTest(SortOrder order);

// Sorts entries[left..right] (0-based, inclusive) in place. `swapped` (may
// be empty) is told the two indices of every swap.
void QuickSortEntries(std::span<DirEntry> entries, int left, int right, EntryBefore before,
                      const std::function<void(int, int)>& swapped);

}  // namespace fvx
