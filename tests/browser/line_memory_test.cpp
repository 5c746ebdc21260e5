// The scanner's memory of long lines: walks that use it land where walks
// without it land, whatever was walked before and across switches of the
// line ends and the mask; and a line walked once is not read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "tests/browser/scan_fixture.h"

namespace fvx {
namespace {

using testing_scan::ScanFixture;

// Lines of every kind of length around the memory's threshold, with every
// kind of line end, and a last line with no end.
std::string LongLines(std::mt19937& random) {
  const char* const ends[] = {"\r\n", "\r", "\n", "\r\r\n", "\r\n\n", "\x8D"};
  const int lengths[] = {5, 4000, 16 * 1024 - 1, 16 * 1024, 20000, 40000, 70000};
  std::string bytes;
  for (int i = 0; i < 12; ++i) {
    const int length = lengths[random() % std::size(lengths)];
    for (int j = 0; j < length; ++j) bytes += static_cast<char>('a' + j % 26);
    bytes += ends[random() % std::size(ends)];
  }
  bytes += std::string(30000, 'z');
  return bytes;
}

TEST(LineMemory, WalksLandWhereWalksWithoutItLand) {
  std::mt19937 random(99);
  for (int round = 0; round < 6; ++round) {
    const std::string bytes = LongLines(random);
    const auto last = static_cast<FilePos>(bytes.size()) - 1;
    ScanFixture kept(bytes, 8);  // keeps its memory from step to step
    for (int step = 0; step < 400; ++step) {
      // Now and then another convention or mask, as Ctrl-Q L and Ctrl-Q H.
      if (random() % 50 == 0) {
        Scanner::Layout layout = kept.scan.GetLayout();
        layout.line_ends = layout.line_ends == LineEndStyle::kDos ? LineEndStyle::kUnix
                                                                  : LineEndStyle::kDos;
        if (random() % 2 == 0) layout.mask = layout.mask == 0xFF ? 0x7F : 0xFF;
        kept.scan.SetLayout(layout);
      }
      const Scanner::Layout& layout = kept.scan.GetLayout();
      ScanFixture fresh(bytes, 8, layout.mask, false, 16, layout.line_ends);
      // Anywhere, or mostly near a line start, where the line ends' bytes
      // are: just after an end, on its bytes, just before it.
      auto from = static_cast<FilePos>(random() % static_cast<unsigned>(last + 2));
      if (random() % 3 != 0) {
        fresh.scan.Reset(from);
        fresh.scan.NextLine();
        from = std::clamp<FilePos>(fresh.scan.Pos() - static_cast<FilePos>(random() % 4), 0, last + 1);
      }
      const int what = static_cast<int>(random() % 3);
      SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) +
                   " from " + std::to_string(from) + " op " + std::to_string(what) +
                   (layout.line_ends == LineEndStyle::kUnix ? " Unix" : " DOS") +
                   (layout.mask == 0x7F ? " stripped" : ""));
      for (Scanner* scan : {&kept.scan, &fresh.scan}) scan->Reset(from);
      if (what == 0) {
        kept.scan.NextLine();
        fresh.scan.NextLine();
      } else if (what == 1) {
        kept.scan.PrevLine();
        fresh.scan.PrevLine();
      } else {
        // Widths are asked from line starts, and again from the same ones.
        kept.scan.PrevLine();
        kept.scan.NextLine();
        fresh.scan.PrevLine();
        fresh.scan.NextLine();
        ASSERT_EQ(kept.scan.Pos(), fresh.scan.Pos()) << "line start";
        const bool tabs = random() % 2 == 0;
        ASSERT_EQ(kept.scan.LineWidth(tabs), fresh.scan.LineWidth(tabs));
      }
      ASSERT_EQ(kept.scan.Pos(), fresh.scan.Pos());
    }
  }
}

TEST(LineMemory, ALineWalkedOnceIsNotReadAgain) {
  // One line of 1 MiB with no line end, through a cache of two pages: every
  // walk over it would read it all.
  const std::string bytes(1 << 20, 'x');
  ScanFixture fx(bytes, 2);
  const FilePos last = static_cast<FilePos>(bytes.size()) - 1;
  fx.scan.Reset(last);
  fx.scan.PrevLine();  // as End does
  ASSERT_EQ(fx.scan.Pos(), 0);
  const int after_first = fx.host.disk_reads;
  ASSERT_GT(after_first, 200);
  struct Step {
    const char* what;
    FilePos from;
    bool next;          // NextLine, else PrevLine
    FilePos lands;
  };
  const Step steps[] = {
      {"from a row's end to the next line", 80, true, last + 1},
      {"from the start", 0, true, last + 1},
      {"back from past the end", last + 1, false, 0},
      {"back from the middle", 500000, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    fx.scan.Reset(s.from);
    if (s.next) {
      fx.scan.NextLine();
    } else {
      fx.scan.PrevLine();
    }
    EXPECT_EQ(fx.scan.Pos(), s.lands);
  }
  fx.scan.Reset(0);
  EXPECT_EQ(fx.scan.LineWidth(false), 1 << 20);
  const int after_width = fx.host.disk_reads;
  fx.scan.Reset(0);
  EXPECT_EQ(fx.scan.LineWidth(false), 1 << 20);
  EXPECT_EQ(fx.host.disk_reads, after_width) << "the width is known";
  EXPECT_LE(after_width - after_first, 300) << "only the width's own walk read the line";
  EXPECT_EQ(fx.scan.Pos(), last + 1);

  // Another file, or a layout that changes, forgets.
  fx.scan.ForgetLines();
  fx.scan.Reset(0);
  fx.scan.NextLine();
  EXPECT_GT(fx.host.disk_reads, after_width + 200);
}

}  // namespace
}  // namespace fvx
