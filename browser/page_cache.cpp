// Page cache bookkeeping; the reading itself is the scanner's (scanner.cpp),
// which knows the file's length and reports failures.
#include "browser/page_cache.h"

#include <cstdlib>
#include <new>

namespace fvx {

namespace {
void* HeapAlloc(std::size_t bytes) { return std::malloc(bytes); }
void HeapFree(void* block, std::size_t) { std::free(block); }
}  // namespace

PageCache::Allocator PageCache::HeapAllocator() { return {HeapAlloc, HeapFree}; }

PageCache::PageCache(Allocator allocator) : allocator_(allocator) {}

PageCache::~PageCache() { Release(); }

bool PageCache::Allocate(int pages) {
  Release();
  if (pages <= 0) return false;
  const std::size_t table_bytes = sizeof(PageEntry) * static_cast<std::size_t>(pages);
  void* table = allocator_.alloc(table_bytes);
  if (table == nullptr) return false;
  table_ = new (table) PageEntry[static_cast<std::size_t>(pages)];
  pages_ = pages;
  for (int i = 0; i < pages; ++i) {
    auto* buffer = static_cast<std::uint8_t*>(allocator_.alloc(kPageSize));
    if (buffer == nullptr) {
      Release();
      return false;
    }
    table_[i].buffer = buffer;
  }
  clock_ = 0;
  return true;
}

void PageCache::Release() {
  if (table_ == nullptr) return;
  for (int i = pages_ - 1; i >= 0; --i) {
    if (table_[i].buffer != nullptr) allocator_.free(table_[i].buffer, kPageSize);
    table_[i].buffer = nullptr;
  }
  allocator_.free(table_, sizeof(PageEntry) * static_cast<std::size_t>(pages_));
  table_ = nullptr;
  pages_ = 0;
}

void PageCache::Clear() {
  for (int i = 0; i < pages_; ++i) {
    table_[i].page = kNoPage;
    table_[i].byte_count = 0;
    table_[i].stamp = 0;
  }
  clock_ = 0;
}

PageEntry* PageCache::Lookup(PageNumber page, PageEntry*& victim) {
  victim = pages_ > 0 ? &table_[0] : nullptr;
  std::uint16_t lowest = 0xFFFF;
  for (int i = 0; i < pages_; ++i) {
    PageEntry& entry = table_[i];
    if (entry.page == page) return &entry;
    if (entry.stamp < lowest) {
      lowest = entry.stamp;
      victim = &entry;
    }
  }
  return nullptr;
}

void PageCache::Use(PageEntry& entry, PageNumber page) {
  ++clock_;
  if (clock_ == 0xFFFF) {
    clock_ = 0;
    for (int i = 0; i < pages_; ++i) table_[i].stamp = 0;
  }
  entry.stamp = clock_;
  entry.page = page;
}

}  // namespace fvx
