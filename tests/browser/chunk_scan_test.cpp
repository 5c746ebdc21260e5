// Long scans on worker threads against the same scans on one thread: line
// counts, the k-th line end ahead, NextLine and PrevLine walks over long
// lines (and the lines a count notes at the end) on
// generated files whose line ends (CR LF split across chunk edges among
// them) fall on every chunk position, with one worker and with eight; and
// what stops a scan on the workers: Esc, a file that shrinks, a read error.
// (The search in chunks is tested beside the other scans, in
// search_scan_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "browser/search_scan.h"
#include "scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;

// Line ends of both conventions, lone ones, and bytes that mask to them.
std::string RandomText(std::mt19937& random, std::size_t size, int line_length) {
  const char ends[] = {'\r', '\n', '\r', '\x8D', '\x8A'};
  std::string bytes(size, 'a');
  for (char& ch : bytes) {
    if (random() % static_cast<unsigned>(line_length) == 0) ch = ends[random() % sizeof ends];
  }
  return bytes;
}

struct Plan {
  const char* name;
  int workers;
  FilePos chunk_bytes;
};
constexpr Plan kPlans[] = {
    {"calling thread, chunks of 1", 0, 1},
    {"one worker, chunks of 7", 1, 7},
    {"eight workers, chunks of 64", 8, 64},
    {"eight workers, chunks of a page", 8, 4096},
};

struct Layout {
  std::uint8_t mask;
  LineEndStyle style;
};
constexpr Layout kLayouts[] = {{0xFF, LineEndStyle::kDos},
                               {0x7F, LineEndStyle::kDos},
                               {0xFF, LineEndStyle::kUnix},
                               {0x7F, LineEndStyle::kUnix}};

TEST(ChunkScan, CountsAndFindsLineEndsAsOneThreadDoes) {
  std::mt19937 random(2029);
  for (int round = 0; round < 24; ++round) {
    const std::size_t size = 1 + random() % (3 * 4096);
    const int line_length = 1 + static_cast<int>(random() % 40);
    const std::string bytes = RandomText(random, size, line_length);
    for (const Layout& layout : kLayouts) {
      ScanFixture one(bytes, 4, layout.mask, false, 16, layout.style);
      one.OneThread();
      const LineNumber count = one.scan.CountLines();
      std::vector<FilePos> ends;  // every ending byte, by the predicate
      for (std::size_t i = 0; i < size; ++i) {
        if (one.scan.Ends().EndsLine(static_cast<std::uint8_t>(bytes[i] & layout.mask))) {
          ends.push_back(static_cast<FilePos>(i));
        }
      }
      for (const Plan& plan : kPlans) {
        SCOPED_TRACE("round " + std::to_string(round) + ", " + plan.name + ", mask " +
                     std::to_string(layout.mask) +
                     (layout.style == LineEndStyle::kUnix ? ", Unix" : ", DOS"));
        ScanFixture many(bytes, 4, layout.mask, false, 16, layout.style);
        many.UseWorkers(plan.workers, plan.chunk_bytes);
        EXPECT_EQ(many.scan.CountLines(), count);
        // The k-th end from a few places, and one past the last.
        for (int probe = 0; probe < 6; ++probe) {
          const auto from = static_cast<FilePos>(random() % size);
          const auto first = std::lower_bound(ends.begin(), ends.end(), from) - ends.begin();
          const auto after = static_cast<std::int64_t>(ends.size()) - first;
          const std::uint64_t k = 1 + random() % static_cast<unsigned>(after + 2);
          many.scan.Reset(from);
          const FilePos expected =
              static_cast<std::int64_t>(k) <= after ? ends[static_cast<std::size_t>(first) + k - 1] : -1;
          EXPECT_EQ(many.scan.FindNthEnd(k), expected) << "from " << from << ", k " << k;
        }
      }
    }
  }
}

TEST(ChunkScan, LongLinesAreWalkedToTheSameStarts) {
  // Lines far longer than a walk goes through the cache, whose ends the
  // workers find: CR LF, CR CR, a lone LF inside a line; the last line has
  // no end.
  std::string bytes;
  for (const char* end : {"\r\n", "\r\r", "\n", "\r"}) {
    bytes += std::string(70000, 'x') + end;
  }
  bytes += std::string(40000, 'y');
  // Back from the end: after a count, which notes the last long lines.
  auto backward_starts = [](ScanFixture& f) {
    f.scan.ForgetLines();
    f.scan.CountLines();
    std::vector<FilePos> starts;
    f.scan.Reset(f.scan.GetLayout().last_pos);
    while (f.scan.Pos() > 0) {
      f.scan.PrevLine();
      starts.push_back(f.scan.Pos());
    }
    return starts;
  };
  ScanFixture one(bytes, 8);
  one.OneThread();
  const std::vector<FilePos> starts = one.ForwardStarts();
  const std::vector<FilePos> back = backward_starts(one);
  for (const Plan& plan : {Plan{"one worker", 1, 20000}, Plan{"eight workers", 8, 4096}}) {
    SCOPED_TRACE(plan.name);
    ScanFixture many(bytes, 8);
    many.UseWorkers(plan.workers, plan.chunk_bytes);
    EXPECT_EQ(many.ForwardStarts(), starts);
    EXPECT_EQ(backward_starts(many), back);
    EXPECT_EQ(many.ForwardStarts(), starts);  // with the lines noted
  }
}

// A host that stops a scan on the workers at its n-th wait, as Esc does.
struct Stop {};
class StoppingHost : public testing_scan::RecordingHost {
 public:
  int stop_at = 0;
  int waits = 0;
  void Waiting() override {
    if (++waits == stop_at) throw Stop{};
  }
};

TEST(ChunkScan, EscShrinkingAndReadErrorsStopTheWorkers) {
  std::mt19937 random(3);
  const std::string bytes = RandomText(random, 512 * 1024, 30);
  const SearchPattern absent("zz", false, 0xFF);
  for (const int workers : {1, 8}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    {
      // Esc at the third chunk taken: the scan ends there, the workers are
      // joined, and the next count is whole.
      ScanFixture f(bytes);
      StoppingHost host;
      Scanner scan(f.cache, f.source, host);
      scan.SetLayout(f.scan.GetLayout());
      f.source.shared = true;
      scan.SetChunkPlan(test::EagerChunkPlan(workers, 4096));
      host.stop_at = 3;
      EXPECT_THROW(scan.CountLines(), Stop);
      host.waits = 0;
      EXPECT_THROW(ScanForward(scan, f.cache, absent, {0, 1}), Stop);
      host.stop_at = 0;
      f.OneThread();
      EXPECT_EQ(scan.CountLines(), f.scan.CountLines());
    }
    {
      // The file shrinks after some chunks were read: the scan says so.
      ScanFixture f(bytes);
      f.UseWorkers(workers, 4096);
      f.source.shrink_after = 10;
      f.source.shrink_to = 100000;
      EXPECT_THROW(f.scan.CountLines(), FileShrank);
      f.source.shared_reads = 0;
      EXPECT_THROW(ScanForward(f.scan, f.cache, absent, {0, 1}), FileShrank);
      f.source.shared_reads = 0;
      EXPECT_THROW(ScanBackward(f.scan, f.cache, absent, {static_cast<FilePos>(bytes.size()) - 1, 1}),
                   FileShrank);
    }
    {
      // A read error is reported once and thrown.
      ScanFixture f(bytes);
      f.UseWorkers(workers, 4096);
      f.source.fail_with = 30;
      EXPECT_THROW(f.scan.CountLines(), PageReadFailure);
      EXPECT_EQ(f.host.errors, std::vector<DosError>{30});
    }
  }
}

}  // namespace
}  // namespace fvx
