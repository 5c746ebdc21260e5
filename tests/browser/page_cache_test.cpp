// The page cache through the scanner: replacement order, the use clock, the
// past-end byte, wide page numbers and what a failed read leaves behind.
#include <gtest/gtest.h>

#include <random>

#include "scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::MemorySource;
using testing_scan::RecordingHost;
using testing_scan::ScanFixture;

// Bytes whose value names their page: page k is filled with 'A' + k.
std::string Pages(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text.append(kPageSize, static_cast<char>('A' + k));
  return text;
}

std::uint8_t ByteAt(ScanFixture& f, FilePos pos) {
  f.scan.Reset(pos);
  return f.scan.Fetch();
}

TEST(PageCache, TwoPagesAndThreeAlternatingEvictTheLeastRecentlyUsed) {
  ScanFixture f(Pages(3), /*pages=*/2);
  struct Step {
    int page;         // page read
    bool miss;        // it had to come from the file
    int entry;        // the entry that holds it afterwards
  };
  const Step steps[] = {
      {0, true, 0},  // an empty cache fills in table order
      {1, true, 1},
      {2, true, 0},  // page 0 is the older
      {1, false, 1},
      {0, true, 0},  // page 2 (entry 0) is older than page 1's hit
      {2, true, 1},
      {0, false, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("page " + std::to_string(step.page));
    const int reads_before = f.source.reads;
    EXPECT_EQ(ByteAt(f, step.page * kPageSize + 7), 'A' + step.page);
    EXPECT_EQ(f.source.reads - reads_before, step.miss ? 1 : 0);
    EXPECT_EQ(f.cache.Entry(step.entry).page, static_cast<PageNumber>(step.page));
  }
  EXPECT_EQ(f.host.disk_reads, 5);
  EXPECT_EQ(f.host.pages_read, 5);
}

TEST(PageCache, EqualStampsGoToTheLowestIndex) {
  ScanFixture f(Pages(4), 3);
  for (int page : {0, 1, 2}) ByteAt(f, page * kPageSize);
  // Give entries 1 and 2 the same, lowest stamp; entry 0 a later one.
  f.cache.SetStamp(0, 9);
  f.cache.SetStamp(1, 4);
  f.cache.SetStamp(2, 4);
  ByteAt(f, 3 * kPageSize);
  EXPECT_EQ(f.cache.Entry(1).page, 3u);
  EXPECT_EQ(f.cache.Entry(2).page, 2u);
}

TEST(PageCache, ClockWrapResetsEveryStampAndKeepsThePages) {
  ScanFixture f(Pages(3), 3);
  for (int page : {0, 1, 2}) ByteAt(f, page * kPageSize);
  f.cache.SetClock(0xFFFD);
  ByteAt(f, 0);  // clock 0xFFFE
  EXPECT_EQ(f.cache.Clock(), 0xFFFE);
  EXPECT_EQ(f.cache.Entry(0).stamp, 0xFFFE);
  const int reads = f.source.reads;
  ByteAt(f, kPageSize);  // would be 0xFFFF: restarts at 0
  EXPECT_EQ(f.cache.Clock(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.cache.Entry(i).stamp, 0) << "entry " << i;
  for (int page : {0, 1, 2}) EXPECT_EQ(ByteAt(f, page * kPageSize), 'A' + page);
  EXPECT_EQ(f.source.reads, reads);
}

TEST(PageCache, TheBytePastTheEndIsZeroAndReadsNothing) {
  ScanFixture f("abc");
  EXPECT_EQ(ByteAt(f, 3), 0);
  EXPECT_EQ(f.source.reads, 0);
  EXPECT_EQ(ByteAt(f, 2), 'c');
  EXPECT_EQ(ByteAt(f, 3), 0);
  EXPECT_EQ(f.source.reads, 1);
}

// A file too large to hold in memory: byte k is 1 below 256 MiB and 2 from
// there on.
class LargeSource : public PageSource {
 public:
  static constexpr std::int64_t kSplit = std::int64_t{1} << 28;
  int reads = 0;
  DosError ReadAt(std::int64_t offset, std::uint8_t* buffer, std::uint32_t count,
                  std::uint32_t& got) override {
    ++reads;
    for (std::uint32_t i = 0; i < count; ++i) buffer[i] = offset + i < kSplit ? 1 : 2;
    got = count;
    return 0;
  }
};

TEST(PageCache, PagesTwoHundredFiftySixMebibytesApartAreDistinct) {
  PageCache cache(PageCache::HeapAllocator());
  ASSERT_TRUE(cache.Allocate(4));
  cache.Clear();
  LargeSource source;
  RecordingHost host;
  Scanner scan(cache, source, host);
  Scanner::Layout layout;
  layout.last_pos = static_cast<FilePos>(LargeSource::kSplit + 5 * kPageSize);
  scan.SetLayout(layout);
  scan.Reset(10);
  EXPECT_EQ(scan.Fetch(), 1);
  scan.Reset(static_cast<FilePos>(LargeSource::kSplit + 10));
  EXPECT_EQ(scan.Fetch(), 2);
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(cache.Entry(1).page, 65536u);
}

TEST(PageCache, AFailedReadIsReportedThrownAndLeavesItsEntryEmpty) {
  ScanFixture f(Pages(3), 2);
  ByteAt(f, 0);
  ByteAt(f, kPageSize);
  f.source.fail_with = 5;
  EXPECT_THROW(ByteAt(f, 2 * kPageSize), PageReadFailure);
  EXPECT_EQ(f.host.errors, std::vector<DosError>{5});
  EXPECT_EQ(f.cache.Entry(0).page, kNoPage);  // page 0's buffer was the target
  f.source.fail_with = 0;
  const int reads = f.source.reads;
  EXPECT_EQ(ByteAt(f, 0), 'A');
  EXPECT_EQ(f.source.reads, reads + 1);
}

TEST(PageCache, AFileThatShrankIsToldNotShownAsStaleBytes) {
  ScanFixture f(Pages(2), 2);
  ByteAt(f, 0);
  f.source.size_limit = kPageSize + 100;  // page 1 now holds 100 of its 4096
  try {
    ByteAt(f, kPageSize + 50);
    FAIL() << "the short read was accepted";
  } catch (const FileShrank&) {
  }
  EXPECT_TRUE(f.host.errors.empty()) << "a short read is no read error";
  EXPECT_EQ(f.cache.Entry(1).page, kNoPage);
}

// The table walk as the cache's rule states it: from entry 0, the first
// entry holding the page is a hit; the candidate is the first entry whose
// stamp is strictly lower than every stamp before it, from 0xFFFF down.
struct ReferenceCache {
  struct Entry {
    PageNumber page = kNoPage;
    std::uint16_t stamp = 0;
  };
  std::vector<Entry> entries;
  std::uint16_t clock = 0;
  bool miss = false;

  int Load(PageNumber page, bool fails) {
    int found = -1;
    int victim = 0;
    std::uint16_t lowest = 0xFFFF;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].page == page) {
        found = static_cast<int>(i);
        break;
      }
      if (entries[i].stamp < lowest) {
        lowest = entries[i].stamp;
        victim = static_cast<int>(i);
      }
    }
    miss = found < 0;
    if (miss && fails) {
      entries[static_cast<std::size_t>(victim)] = {};
      return -1;
    }
    const int index = miss ? victim : found;
    if (++clock == 0xFFFF) {
      clock = 0;
      for (Entry& entry : entries) entry.stamp = 0;
    }
    entries[static_cast<std::size_t>(index)] = {page, clock};
    return index;
  }
};

// Random page accesses, read failures and clock wraps: the cache's entries
// stay those of the table walk.
TEST(PageCache, ReplacementFollowsTheTableWalk) {
  std::mt19937 random(4106);
  for (int pages : {2, 3, 7, 16}) {
    ScanFixture f(Pages(1), pages);
    f.source.bytes.assign(static_cast<std::size_t>(40 * kPageSize), 'x');
    Scanner::Layout layout;
    layout.last_pos = 40 * kPageSize - 1;
    f.scan.SetLayout(layout);
    ReferenceCache reference;
    reference.entries.resize(static_cast<std::size_t>(pages));
    reference.clock = f.cache.Clock();
    for (int step = 0; step < 3000; ++step) {
      if (step % 700 == 0) {  // near a wrap of the clock
        f.cache.SetClock(0xFFF0);
        reference.clock = 0xFFF0;
      }
      // Mostly a small working set, so hits and misses both happen.
      const auto page = static_cast<PageNumber>(random() % 4 == 0 ? random() % 40 : random() % (pages + 2));
      const bool fails = random() % 50 == 0;
      f.source.fail_with = fails ? 5 : 0;
      reference.Load(page, fails);
      f.scan.Reset(static_cast<FilePos>(page) * kPageSize);
      try {
        f.scan.Fetch();
      } catch (const PageReadFailure&) {
      }
      for (int i = 0; i < pages; ++i) {
        const auto& expected = reference.entries[static_cast<std::size_t>(i)];
        ASSERT_EQ(f.cache.Entry(i).page, expected.page) << pages << " pages, step " << step << ", entry " << i;
        ASSERT_EQ(f.cache.Entry(i).stamp, expected.stamp) << pages << " pages, step " << step << ", entry " << i;
      }
    }
  }
}

TEST(PageCache, AllocationFailureFreesWhatWasTaken) {
  static int live = 0;
  static int budget = 0;
  PageCache::Allocator counting{
      [](std::size_t bytes) -> void* {
        if (budget-- <= 0) return nullptr;
        ++live;
        return std::malloc(bytes);
      },
      [](void* block, std::size_t) {
        --live;
        std::free(block);
      }};
  budget = 1;  // the table, but not the buffers
  {
    PageCache cache(counting);
    EXPECT_FALSE(cache.Allocate(3));
    EXPECT_EQ(live, 0);
    EXPECT_EQ(cache.Pages(), 0);
  }
  budget = 2;
  {
    PageCache cache(counting);
    EXPECT_TRUE(cache.Allocate(3));
    EXPECT_EQ(live, 2);
    EXPECT_EQ(cache.Buffer(2) - cache.Buffer(0), 2 * kPageSize);  // one block, in entry order
  }
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace fvx
