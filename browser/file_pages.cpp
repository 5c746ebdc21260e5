// The page cache's ties to the DOS layer: budget memory and the browsed file.
// Kept apart from page_cache.cpp so the cache itself needs nothing but memory.
#include "browser/page_cache.h"
#include "dos/dos.h"

namespace fvx {

namespace {
void* BudgetAlloc(std::size_t bytes) { return AllocChecked(bytes); }
void BudgetFree(void* block, std::size_t bytes) { FreeAndClear(block, bytes); }
}  // namespace

PageCache::Allocator PageCache::BudgetAllocator() { return {BudgetAlloc, BudgetFree}; }

DosError DosFilePageSource::ReadAt(std::int64_t offset, std::uint8_t* buffer,
                                   std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (offset != position_) {
    position_ = -1;
    if (DosError error = file_.Seek(offset); error != 0) return error;
  }
  const DosError error = file_.Read(buffer, count, got);
  position_ = error == 0 ? offset + got : -1;
  return error;
}

DosError DosFilePageSource::ReadPages(std::int64_t offset, const Buffers& buffers,
                                      std::uint32_t& got) {
  return file_.ReadPages(offset, buffers, got);
}

bool DosFilePageSource::SharedReads() const { return file_.PositionedReads(); }

DosError DosFilePageSource::ReadShared(std::int64_t offset, std::uint8_t* buffer,
                                       std::uint32_t count, std::uint32_t& got) {
  // One buffer of a positioned read: the file position stays, so the page
  // reads' own bookkeeping (position_) holds.
  const Buffers one{{buffer, count}};
  return file_.ReadPages(offset, one, got);
}

}  // namespace fvx
