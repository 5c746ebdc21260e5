// The width table on a character of each kind and at the edges of the
// ranges that matter most (Latin, the CJK blocks, Hangul, emoji).
#include "toolkit/char_width.h"

#include <gtest/gtest.h>

namespace fvx {
namespace {

// Classifies single code points with KindOf and compares each with the kind its row expects, then
// checks how many columns CharColumns gives. Several rows sit at the edge of a range, such as
// U+2E7F narrow and U+2E80 wide, so a bound that is off by one fails here. U+3099 must come out as
// a mark although its neighbours are wide, so marks have to take precedence over the block they
// lie in.
TEST(CharWidth, KindsOfCharacters) {
  struct Case {
    char32_t ch;
    CharKind kind;
    const char* what;
  } cases[] = {
      {U'a', CharKind::kNarrow, "ASCII"},
      {U'é', CharKind::kNarrow, "Latin-1 letter"},
      {U'\u00AD', CharKind::kNarrow, "soft hyphen: drawn"},
      {U'Ω', CharKind::kNarrow, "Greek"},
      {U'\u0301', CharKind::kMark, "combining acute accent"},
      {U'\u20DD', CharKind::kMark, "enclosing circle"},
      {U'\u1160', CharKind::kMark, "Hangul vowel jamo joins the syllable"},
      {U'\u10FF', CharKind::kNarrow, "Georgian, just below the Hangul jamo"},
      {U'\u1100', CharKind::kWide, "Hangul leading consonant"},
      {U'\u200B', CharKind::kHidden, "zero width space"},
      {U'\uFEFF', CharKind::kHidden, "byte order mark"},
      {U'\u0600', CharKind::kNarrow, "Arabic number sign: drawn"},
      {U'\u2E7F', CharKind::kNarrow, "just below the CJK radicals"},
      {U'\u2E80', CharKind::kWide, "first CJK radical"},
      {U'\u3000', CharKind::kWide, "ideographic space"},
      {U'\u3099', CharKind::kMark, "combining kana voiced mark, in a wide block"},
      {U'日', CharKind::kWide, "kanji"},
      {U'テ', CharKind::kWide, "katakana"},
      {U'한', CharKind::kWide, "Hangul syllable"},
      {U'\uD7A4', CharKind::kNarrow, "past the last Hangul syllable"},
      {U'\uFF21', CharKind::kWide, "fullwidth A"},
      {U'\uFF61', CharKind::kNarrow, "halfwidth katakana full stop"},
      {U'\U0001F600', CharKind::kWide, "emoji"},
      {U'\U0002A6E0', CharKind::kWide, "unassigned in the ideograph plane"},
      {U'\U000E0001', CharKind::kHidden, "language tag"},
      {U'\U0010FFFF', CharKind::kNarrow, "the last code point"},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the others; the description tells
  // which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(KindOf(c.ch), c.kind) << c.what;
  }
  // One character each of the wide, mark and narrow kinds: a mark takes no column of its own
  // because it is drawn on the character before it.
  EXPECT_EQ(CharColumns(U'日'), 2);
  EXPECT_EQ(CharColumns(U'\u0301'), 0);
  EXPECT_EQ(CharColumns(U'x'), 1);
}

}  // namespace
}  // namespace fvx
