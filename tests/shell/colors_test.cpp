// The colour sets against the lists they were typed from: a slip in one of
// 93 pairs would show only as one wrong colour somewhere on the screen.
#include "shell/colors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace fvx::shell {
namespace {

// Checks each colour set, pair by pair, against a text list of hexadecimal bytes that Parse turns
// back into a ColorSet. Parse stops when the set is full or the text runs out, and pairs without
// an entry stay zero. The remaining tests pin single pairs and the rule that derives the help
// colours from PickColors.
ColorSet Parse(const std::string& pairs) {
  ColorSet set{};
  std::istringstream in(pairs);
  std::string pair;
  for (std::size_t i = 0; i < set.size() && in >> pair; ++i) {
    // The offsets are fixed: "1C/0F" gives 0x1C from characters 0 and 1 and 0x0F from 3 and 4, so
    // each byte needs two digits.
    set[i].color = static_cast<Attr>(std::stoi(pair.substr(0, 2), nullptr, 16));
    set[i].mono = static_cast<Attr>(std::stoi(pair.substr(3, 2), nullptr, 16));
  }
  return set;
}

struct SetCase {
  const char* name;
  const ColorSet& set;
  const char* pairs;  // colour/monochrome, in role order
};

TEST(ColorSets, MatchTheirLists) {
  const SetCase cases[] = {
      {"BrowseColors", BrowseColors,
       "07/07 1C/0F 1F/07 70/0F 07/07 0E/0E 1E/70 1E/70 5E/07 1E/70 1F/70 "
       "5F/70 1F/07 1F/07 70/07 5F/0F 4F/70 0F/0F 70/70 07/07 2F/70 17/07 "
       "1F/0F 1F/0F 2F/70 1F/0F 1F/0F 1B/70 1E/09 5F/70 4F/70"},
      {"PickColors", PickColors,
       "1F/07 1C/0F 1F/07 1F/0F 20/07 5F/70 1F/0F 1F/0F 07/07 1E/07 1E/07 "
       "07/07 1E/07 1E/07 70/07 70/70 4F/70 0F/0F 70/70 07/07 5F/70 17/07 "
       "4F/70 1E/0F 2F/70 1F/0F 1F/0F 1B/70 1E/09 5F/70 4F/70"},
      {"MessageWindowColors", MessageWindowColors,
       "1F/07 1C/0F 1F/07 1F/0F 07/07 4F/70 1F/0F 1F/0F 07/07 1E/07 1E/07 "
       "07/07 1E/07 1E/07 70/07 70/70 4F/70 0F/0F 70/70 07/07 1F/70 17/07 "
       "1F/70 5E/0F 2F/70 1F/0F 1F/0F 1B/70 1E/09 5F/70 1F/70"},
  };
  for (const SetCase& c : cases) {
    const ColorSet expected = Parse(c.pairs);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(c.set[i], expected[i]) << c.name << " pair " << i + 1;
    }
  }
}

TEST(ColorSets, NamedPairs) {
  EXPECT_EQ(MessageColors(), (ColorPair{0x1E, 0x70}));
  EXPECT_EQ(BrowseColors[kMouseColorsIndex], (ColorPair{0x4F, 0x70}));
}

TEST(ColorSets, HelpColorsAreReversedPickColors) {
  const ColorSet help = HelpColors();
  for (std::size_t i = 0; i < help.size(); ++i) {
    // Pairs 1, 3 and 4 are 0x1F in PickColors and become 0x70. Other 0x1F pairs, such as pair 7,
    // keep their colour.
    const bool changed = i == 0 || i == 2 || i == 3;
    EXPECT_EQ(help[i].color, changed ? 0x70 : PickColors[i].color) << "pair " << i + 1;
    EXPECT_EQ(help[i].mono, PickColors[i].mono) << "pair " << i + 1;
  }
}

}  // namespace
}  // namespace fvx::shell
