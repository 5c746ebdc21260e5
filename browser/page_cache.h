// The page cache: a fixed number of 4096-byte page buffers, filled from the
// browsed file on demand and replaced least recently used first.
//
// Each entry remembers which page of the file it holds, how many bytes the
// read gave and the use clock at its last use. Lookup walks the table from
// entry 0; the replacement candidate is the first entry with the lowest
// stamp, so ties go to the lower index and an empty cache fills in table
// order. The use clock is 16 bits wide: the use that would bring it to 0xFFFF
// restarts it at 0 and sets every stamp to 0 (the cached pages stay).
//
// Page numbers are 64 bits wide: a file holds at most 2^63 - 1 bytes, so
// no two pages of one file share a number, and kNoPage can never be a real
// page.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/types.h"

namespace fvx {

inline constexpr std::int32_t kPageSize = 4096;

using PageNumber = std::uint64_t;
inline constexpr PageNumber kNoPage = ~PageNumber{0};

struct PageEntry {
  PageNumber page = kNoPage;
  std::uint16_t byte_count = 0;
  std::uint16_t stamp = 0;
  std::uint8_t* buffer = nullptr;
};

// What one page takes of the memory budget: its buffer and its table
// entry, both allocated from it. A cost below that would size a cache the
// budget cannot hold (the allocation of the last pages fails, and the
// viewer does not start). The lookup structures beside the table are
// plain host memory, outside the budget.
inline constexpr std::int32_t kPageCost = kPageSize + static_cast<std::int32_t>(sizeof(PageEntry));

// Where the page bytes come from: the browsed file in the program, memory in
// tests.
class PageSource {
 public:
  virtual ~PageSource() = default;
  // Read up to `count` bytes at `offset` into `buffer`; `got` is what was
  // read. A DOS error number, 0 on success.
  virtual DosError ReadAt(std::int64_t offset, std::uint8_t* buffer,
                          std::uint32_t count, std::uint32_t& got) = 0;
  // Read the bytes from `offset` on into the buffers in turn, each filled
  // before the next; `got` is the total. Here one ReadAt per buffer, up to
  // the first short one; the file does it in one system call.
  using Buffers = std::vector<std::pair<void*, std::uint32_t>>;
  virtual DosError ReadPages(std::int64_t offset, const Buffers& buffers,
                             std::uint32_t& got);
  // Whether ReadShared may be called from several threads at once (the
  // long scans' workers read this way, chunk_scan.h); a source that cannot
  // keeps every scan on the calling thread.
  virtual bool SharedReads() const { return false; }
  // Read up to `count` bytes at `offset` without touching anything a
  // ReadAt or another ReadShared uses (positioned reads). Here ReadAt,
  // for sources whose scans stay on one thread.
  virtual DosError ReadShared(std::int64_t offset, std::uint8_t* buffer, std::uint32_t count,
                              std::uint32_t& got) {
    return ReadAt(offset, buffer, count, got);
  }
};

class PageCache {
 public:
  // Memory for the table and the buffers; the program's budget allocator by
  // default (AllocChecked and FreeAndClear), plain heap memory in tests.
  struct Allocator {
    void* (*alloc)(std::size_t bytes);
    void (*free)(void* block, std::size_t bytes);
  };
  static Allocator BudgetAllocator();
  static Allocator HeapAllocator();

  explicit PageCache(Allocator allocator = BudgetAllocator());
  ~PageCache();
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  // Allocate the table, then one block that holds every entry's buffer in
  // entry order. False when either allocation fails; what was allocated is
  // freed again. One block rather than a buffer each: the host commits its
  // memory only as pages are read into it, so a large budget costs what
  // the file fills of it, and a start-up does not touch every page.
  bool Allocate(int pages);
  // Free the buffers' block, then the table.
  void Release();

  int Pages() const { return pages_; }
  const PageEntry& Entry(int index) const { return table_[index]; }

  // Mark every entry empty and restart the clock.
  void Clear();

  // The entry holding `page`, or -1.
  int Find(PageNumber page) const;
  // The entry a miss replaces: the lowest stamp, the lowest index of equal
  // stamps (the first entry the walk from entry 0 finds below every stamp
  // before it).
  int Victim() const { return lru_head_; }
  // The first `count` entries in replacement order (fewer when the cache
  // is smaller): the entries that many misses in a row would take.
  std::vector<int> Oldest(int count) const;
  // The entry's buffer now holds `count` bytes of `page`.
  void Fill(int index, PageNumber page, std::uint16_t count);
  // Count one use of the entry: the clock moves on and stamps it.
  void Use(int index);
  // The entry's read failed: it holds nothing.
  void MarkEmpty(int index);
  // Every entry holding `first` or a later page holds nothing (the file
  // changed from there on).
  void DropFrom(PageNumber first);
  std::uint8_t* Buffer(int index) { return table_[index].buffer; }

  std::uint16_t Clock() const { return clock_; }
  // Tests: set the clock or an entry's stamp.
  void SetClock(std::uint16_t clock) { clock_ = clock; }
  void SetStamp(int index, std::uint16_t stamp);

 private:
  // The lookup structures beside the table: a hash of page numbers to
  // entries and the entries in replacement order, (stamp, index) ascending.
  // They make a lookup cost the same for 2 pages as for 150; the table walk
  // they replace gives the same entries.
  struct Links {
    int prev = -1;
    int next = -1;
    int chain = -1;  // next entry in the same hash bucket
  };
  std::size_t BufferBytes() const { return static_cast<std::size_t>(pages_) * kPageSize; }
  std::size_t Bucket(PageNumber page) const {
    return static_cast<std::size_t>((page * 2654435761u) & bucket_mask_);
  }
  void Unhash(int index);
  void Hash(int index);
  void Unlink(int index);
  void LinkAtTail(int index);
  void LinkInOrder(int index);
  void RebuildOrder();

  Allocator allocator_;
  PageEntry* table_ = nullptr;
  std::uint8_t* buffers_ = nullptr;  // pages_ * kPageSize bytes
  int pages_ = 0;
  std::uint16_t clock_ = 0;
  std::vector<Links> links_;
  std::vector<int> buckets_;
  std::uint32_t bucket_mask_ = 0;
  int lru_head_ = -1;
  int lru_tail_ = -1;
};

// The browsed file as a page source. It remembers where the last read left
// the file position and seeks only when a read starts elsewhere, so walking
// a file page after page costs one read each.
class DosFile;
class DosFilePageSource : public PageSource {
 public:
  explicit DosFilePageSource(DosFile& file) : file_(file) {}
  DosError ReadAt(std::int64_t offset, std::uint8_t* buffer,
                  std::uint32_t count, std::uint32_t& got) override;
  // Positioned reads that leave the file position where it was.
  DosError ReadPages(std::int64_t offset, const Buffers& buffers,
                     std::uint32_t& got) override;
  bool SharedReads() const override;
  DosError ReadShared(std::int64_t offset, std::uint8_t* buffer, std::uint32_t count,
                      std::uint32_t& got) override;
  // The file was opened or closed: its position is unknown.
  void Forget() { position_ = -1; }

 private:
  DosFile& file_;
  std::int64_t position_ = -1;  // the file position after the last read
};

}  // namespace fvx
