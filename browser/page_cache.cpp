// Page cache bookkeeping; the reading itself is the scanner's (scanner.cpp),
// which knows the file's length and reports failures.
#include "browser/page_cache.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace fvx {

namespace {
void* HeapAlloc(std::size_t bytes) { return std::malloc(bytes); }
void HeapFree(void* block, std::size_t) { std::free(block); }
}  // namespace

DosError PageSource::ReadPages(std::int64_t offset, const Buffers& buffers,
                               std::uint32_t& got) {
  got = 0;
  for (const auto& [buffer, count] : buffers) {
    std::uint32_t part = 0;
    // Each earlier buffer was filled completely, so offset + got is where the next one begins:
    // after one 4096-byte buffer the second read starts at offset + 4096.
    const DosError error = ReadAt(offset + got, static_cast<std::uint8_t*>(buffer), count, part);
    got += part;
    // A short read ends the loop with error 0, so success alone does not mean that the buffers are
    // full; got tells how far they are. Bytes read before an error stay counted.
    if (error != 0 || part < count) return error;
  }
  return 0;
}

PageCache::Allocator PageCache::HeapAllocator() { return {HeapAlloc, HeapFree}; }

PageCache::PageCache(Allocator allocator) : allocator_(allocator) {}

PageCache::~PageCache() { Release(); }

bool PageCache::Allocate(int pages) {
  // Whatever an earlier call allocated is freed first, so a failed or refused call leaves an empty
  // cache, not the old one.
  Release();
  if (pages <= 0) return false;
  const std::size_t table_bytes = sizeof(PageEntry) * static_cast<std::size_t>(pages);
  void* table = allocator_.alloc(table_bytes);
  if (table == nullptr) return false;
  table_ = new (table) PageEntry[static_cast<std::size_t>(pages)];
  // Set before the second allocation, because BufferBytes and Release both work out sizes from it.
  pages_ = pages;
  buffers_ = static_cast<std::uint8_t*>(allocator_.alloc(BufferBytes()));
  if (buffers_ == nullptr) {
    Release();
    return false;
  }
  for (int i = 0; i < pages; ++i) table_[i].buffer = buffers_ + static_cast<std::size_t>(i) * kPageSize;
  // Rounded up to a power of two so that Bucket can mask instead of divide: 5 pages give 8 buckets
  // and mask 7.
  std::size_t buckets = 1;
  while (buckets < static_cast<std::size_t>(pages)) buckets *= 2;
  buckets_.assign(buckets, -1);
  bucket_mask_ = static_cast<std::uint32_t>(buckets - 1);
  links_.assign(static_cast<std::size_t>(pages), Links{});
  // Comes last because it writes to the table, the buckets and the links, which must have their
  // full size by now.
  Clear();
  return true;
}

void PageCache::Release() {
  if (table_ == nullptr) return;
  // Both sizes passed to free depend on pages_, so it is zeroed only after the two blocks are
  // gone.
  if (buffers_ != nullptr) allocator_.free(buffers_, BufferBytes());
  buffers_ = nullptr;
  allocator_.free(table_, sizeof(PageEntry) * static_cast<std::size_t>(pages_));
  table_ = nullptr;
  pages_ = 0;
  links_.clear();
  buckets_.clear();
  lru_head_ = lru_tail_ = -1;
}

void PageCache::Clear() {
  for (int i = 0; i < pages_; ++i) {
    table_[i].page = kNoPage;
    table_[i].byte_count = 0;
    table_[i].stamp = 0;
  }
  std::fill(buckets_.begin(), buckets_.end(), -1);
  for (Links& links : links_) links.chain = -1;
  clock_ = 0;
  RebuildOrder();
}

int PageCache::Find(PageNumber page) const {
  // Without pages there are no buckets to index.
  if (pages_ == 0) return -1;
  for (int i = buckets_[Bucket(page)]; i >= 0; i = links_[static_cast<std::size_t>(i)].chain) {
    if (table_[i].page == page) return i;
  }
  return -1;
}

std::vector<int> PageCache::Oldest(int count) const {
  std::vector<int> entries;
  for (int i = lru_head_; i >= 0 && static_cast<int>(entries.size()) < count;
       i = links_[static_cast<std::size_t>(i)].next) {
    entries.push_back(i);
  }
  return entries;
}

void PageCache::Fill(int index, PageNumber page, std::uint16_t count) {
  // The old page number picks the bucket to leave, so this must come before the number is
  // overwritten. The entry's stamp and its place in the replacement order stay as they are until
  // Use.
  Unhash(index);
  table_[index].page = page;
  table_[index].byte_count = count;
  Hash(index);
}

void PageCache::Use(int index) {
  ++clock_;
  // After the restart all stamps are equal, so what was used recently is forgotten and replacement
  // begins again at entry 0.
  if (clock_ == 0xFFFF) {
    clock_ = 0;
    for (int i = 0; i < pages_; ++i) table_[i].stamp = 0;
    RebuildOrder();
    return;  // the entry's stamp is the clock: 0, like every other
  }
  table_[index].stamp = clock_;
  Unlink(index);
  // The entry is already unlinked, so the tail is another entry, or -1 in a cache of one page.
  if (lru_tail_ < 0 || table_[lru_tail_].stamp < clock_) {
    LinkAtTail(index);  // the highest stamp there is
  } else {
    LinkInOrder(index);  // only when a test has set the clock back
  }
}

void PageCache::MarkEmpty(int index) {
  Unhash(index);
  table_[index].page = kNoPage;
  table_[index].byte_count = 0;
  table_[index].stamp = 0;
  // With stamp 0 the entry moves in front of all used ones and is replaced before them. Among
  // stamps of 0 the index decides: entry 2 goes between 0 and 3.
  Unlink(index);
  LinkInOrder(index);
}

void PageCache::DropFrom(PageNumber first) {
  for (int i = 0; i < pages_; ++i) {
    // kNoPage is the largest page number and would pass the second test, hence the first.
    if (table_[i].page != kNoPage && table_[i].page >= first) MarkEmpty(i);
  }
}

void PageCache::SetStamp(int index, std::uint16_t stamp) {
  table_[index].stamp = stamp;
  Unlink(index);
  LinkInOrder(index);
}

void PageCache::Unhash(int index) {
  const PageNumber page = table_[index].page;
  if (page == kNoPage) return;
  // Points at whichever int names the entry, the bucket's head or a predecessor's chain, so both
  // cases are removed by one assignment.
  int* link = &buckets_[Bucket(page)];
  while (*link >= 0 && *link != index) link = &links_[static_cast<std::size_t>(*link)].chain;
  if (*link == index) *link = links_[static_cast<std::size_t>(index)].chain;
  links_[static_cast<std::size_t>(index)].chain = -1;
}

void PageCache::Hash(int index) {
  const PageNumber page = table_[index].page;
  if (page == kNoPage) return;
  int& head = buckets_[Bucket(page)];
  // The entry must not be in a chain already, or it could end up linked to itself.
  links_[static_cast<std::size_t>(index)].chain = head;
  head = index;
}

void PageCache::Unlink(int index) {
  Links& links = links_[static_cast<std::size_t>(index)];
  // The entry must be in the list: one with -1 on both sides would set head and tail to -1 and
  // lose the others.
  if (links.prev >= 0) links_[static_cast<std::size_t>(links.prev)].next = links.next;
  else lru_head_ = links.next;
  if (links.next >= 0) links_[static_cast<std::size_t>(links.next)].prev = links.prev;
  else lru_tail_ = links.prev;
  links.prev = links.next = -1;
}

void PageCache::LinkAtTail(int index) {
  Links& links = links_[static_cast<std::size_t>(index)];
  links.prev = lru_tail_;
  links.next = -1;
  if (lru_tail_ >= 0) links_[static_cast<std::size_t>(lru_tail_)].next = index;
  else lru_head_ = index;
  lru_tail_ = index;
}

// Before the first entry that sorts after it by (stamp, index).
void PageCache::LinkInOrder(int index) {
  // Pairs compare by stamp, then index: (3, 5) comes before (4, 1), and that before (4, 2).
  const auto key = [this](int i) { return std::pair{table_[i].stamp, i}; };
  int after = lru_head_;
  while (after >= 0 && key(after) < key(index)) after = links_[static_cast<std::size_t>(after)].next;
  if (after < 0) {
    LinkAtTail(index);
    return;
  }
  Links& links = links_[static_cast<std::size_t>(index)];
  Links& next = links_[static_cast<std::size_t>(after)];
  links.next = after;
  links.prev = next.prev;
  if (next.prev >= 0) links_[static_cast<std::size_t>(next.prev)].next = index;
  else lru_head_ = index;
  next.prev = index;
}

// Every stamp equal, or order unknown: sort the whole list.
void PageCache::RebuildOrder() {
  std::vector<int> order(static_cast<std::size_t>(pages_));
  for (int i = 0; i < pages_; ++i) order[static_cast<std::size_t>(i)] = i;
  // The indices start ascending and the sort is stable, so equal stamps keep the lower index
  // first.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return table_[a].stamp < table_[b].stamp; });
  lru_head_ = lru_tail_ = -1;
  for (int i : order) {
    links_[static_cast<std::size_t>(i)].prev = links_[static_cast<std::size_t>(i)].next = -1;
    LinkAtTail(i);
  }
}

}  // namespace fvx
