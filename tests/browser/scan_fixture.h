// A scanner over bytes in memory: the page source counts its reads and runs
// and can be made to fail or to shrink, the host records what the scanner
// told it.
#pragma once

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <vector>

#include "browser/scanner.h"
#include "eager_chunk_plan.h"

namespace fvx::testing_scan {

class MemorySource : public PageSource {
 public:
  std::vector<std::uint8_t> bytes;
  int reads = 0;
  DosError fail_with = 0;       // every read fails with this error
  std::int64_t size_limit = -1; // the file shrank to this size

  DosError ReadAt(std::int64_t offset, std::uint8_t* buffer, std::uint32_t count,
                  std::uint32_t& got) override {
    ++reads;
    got = 0;
    if (fail_with != 0) return fail_with;
    std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (size_limit >= 0 && size_limit < size) size = size_limit;
    for (std::uint32_t i = 0; i < count && offset + i < size; ++i) {
      buffer[i] = bytes[static_cast<std::size_t>(offset + i)];
      ++got;
    }
    return 0;
  }
  // Buffers per ReadPages call, in order.
  std::vector<std::size_t> runs;
  DosError ReadPages(std::int64_t offset, const Buffers& buffers, std::uint32_t& got) override {
    runs.push_back(buffers.size());
    return PageSource::ReadPages(offset, buffers, got);
  }

  // The long scans' workers read through ReadShared when `shared` is set:
  // it changes nothing but the count of shared reads, so any number of
  // threads may call it. After `shrink_after` shared reads the file has
  // shrunk to `shrink_to` bytes.
  bool shared = false;
  std::atomic<int> shared_reads{0};
  int shrink_after = -1;
  std::int64_t shrink_to = 0;
  bool SharedReads() const override { return shared; }
  DosError ReadShared(std::int64_t offset, std::uint8_t* buffer, std::uint32_t count,
                      std::uint32_t& got) override {
    const int read = ++shared_reads;
    got = 0;
    if (fail_with != 0) return fail_with;
    std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (size_limit >= 0) size = std::min(size, size_limit);
    if (shrink_after >= 0 && read > shrink_after) size = std::min(size, shrink_to);
    const std::int64_t n = std::clamp<std::int64_t>(size - offset, 0, count);
    std::copy_n(bytes.begin() + offset, n, buffer);
    got = static_cast<std::uint32_t>(n);
    return 0;
  }
};

class RecordingHost : public ScanHost {
 public:
  int disk_reads = 0;
  int pages_read = 0;
  std::vector<DosError> errors;
  void DiskRead() override { ++disk_reads; }
  void PageRead(std::uint8_t*, std::uint16_t) override { ++pages_read; }
  void ReadFailed(DosError error) override { errors.push_back(error); }
};

// Cache, source, host and scanner over `text`, text display, no mask, DOS
// line ends unless told otherwise.
struct ScanFixture {
  explicit ScanFixture(const std::string& text, int pages = 4,
                       std::uint8_t mask = 0xFF, bool hex = false, int row_size = 16,
                       LineEndStyle line_ends = LineEndStyle::kDos)
      : cache(PageCache::HeapAllocator()), scan(cache, source, host) {
    source.bytes.assign(text.begin(), text.end());
    cache.Allocate(pages);
    cache.Clear();
    Scanner::Layout layout;
    layout.last_pos = static_cast<FilePos>(text.size()) - 1;
    layout.mask = mask;
    layout.hex = hex;
    layout.row_size = row_size;
    layout.line_ends = line_ends;
    scan.SetLayout(layout);
    scan.Reset(0);
  }
  // Long scans on `workers` threads in chunks of `chunk_bytes`, however
  // short the scan, from the first chunk on (0 workers: on the calling
  // thread, chunk by chunk); a line walked for three pages is searched for
  // its end in chunks.
  void UseWorkers(int workers, FilePos chunk_bytes) {
    source.shared = true;
    ChunkPlan plan = test::EagerChunkPlan(workers, chunk_bytes);
    plan.far_walk = 3 * kPageSize;
    scan.SetChunkPlan(plan);
  }
  // No scan on the workers.
  void OneThread() {
    ChunkPlan plan;
    plan.workers = 0;
    plan.min_bytes = std::numeric_limits<FilePos>::max();
    scan.SetChunkPlan(plan);
  }
  // Every line start reached by NextLine from 0.
  std::vector<FilePos> ForwardStarts() {
    std::vector<FilePos> starts;
    scan.Reset(0);
    while (scan.Pos() <= scan.GetLayout().last_pos) {
      starts.push_back(scan.Pos());
      scan.NextLine();
    }
    starts.push_back(scan.Pos());
    return starts;
  }
  MemorySource source;
  RecordingHost host;
  PageCache cache;
  Scanner scan;
};

// The line count as the byte-by-byte walk gives it: NextLine from 0 while
// Pos is below the last position.
inline LineNumber WalkedLineCount(Scanner& scan) {
  scan.Reset(0);
  std::uint32_t count = 1;
  while (scan.Pos() < scan.GetLayout().last_pos) {
    scan.NextLine();
    ++count;
  }
  return static_cast<LineNumber>(count);
}

}  // namespace fvx::testing_scan
