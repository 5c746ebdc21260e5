// The line a terminal too small for the screen shows, broken to its width.
#include "toolkit/size_notice.h"

#include <gtest/gtest.h>

namespace fvx {
namespace {

TEST(SizeNotice, OneLineBrokenAtBlanksNeverInsideASize) {
  struct Case {
    TerminalSize terminal;
    std::vector<std::string> rows;
  };
  // The full text is 61 characters. At width 60 the last size does not fit and moves down whole,
  // leaving 53 on the first row. At width 20 the first two rows fill the width exactly.
  const Case cases[] = {
      {{79, 30}, {"FVX needs a terminal of at least 80 x 24; this one is 79 x 30"}},
      {{60, 20}, {"FVX needs a terminal of at least 80 x 24; this one is", "60 x 20"}},
      {{20, 10}, {"FVX needs a terminal", "of at least 80 x 24;", "this one is 20 x 10"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeNotice("FVX", TerminalSize{80, 24}, c.terminal), c.rows)
        << c.terminal.cols << " x " << c.terminal.rows;
  }
}

TEST(SizeNotice, FitsNeedsBothWidthAndHeight) {
  // An exact match fits; the failing cases below are each one short in a single direction.
  EXPECT_TRUE(Fits({80, 24}, {80, 24}));
  EXPECT_TRUE(Fits({132, 50}, {80, 24}));
  EXPECT_FALSE(Fits({79, 50}, {80, 24}));
  EXPECT_FALSE(Fits({132, 23}, {80, 24}));
}

}  // namespace
}  // namespace fvx
