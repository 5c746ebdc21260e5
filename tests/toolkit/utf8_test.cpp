// The UTF-8 decoder on valid, broken and cut sequences, and the test a
// file's first page passes to be read as UTF-8.
#include "toolkit/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace fvx {
namespace {

// The decoder takes unsigned bytes with a separate length. The pointer belongs to the string, so
// the string must outlive its use.
const std::uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(Utf8, DecodesTheShortestFormsAndNothingElse) {
  // The bad cases each break one rule. E0 80 AF would spell the slash 0x2F in three bytes, ED A0
  // 80 would be D800, and F4 90 80 80 would be 0x110000, one past the last value. The literal
  // before "a" is split because a hex escape would otherwise take in the a as another digit.
  struct Case {
    const char* what;
    std::string bytes;
    char32_t ch;
    int length;   // 0: no valid sequence at the first byte
  } cases[] = {
      {"ASCII", "A", U'A', 1},
      {"two bytes: e acute", "\xC3\xA9", U'é', 2},
      {"three bytes: a kanji", "\xE6\x97\xA5", U'日', 3},
      {"four bytes: an emoji", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"the last scalar value", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"only the first sequence is read", "\xC3\xA9x", U'é', 2},
      {"a stray continuation byte", "\xA9", 0, 0},
      {"C0 starts only overlong forms", "\xC0\x80", 0, 0},
      {"C1 as well", "\xC1\xBF", 0, 0},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"F5 starts nothing", "\xF5\x80\x80\x80", 0, 0},
      {"a lead byte followed by ASCII", "\xE6\x97" "a", 0, 0},
      {"cut by the end of the bytes", "\xE6\x97", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char decoded = DecodeUtf8(Bytes(c.bytes), c.bytes.size());
    EXPECT_EQ(decoded.length, c.length);
    // With length 0 there is no character to compare.
    if (c.length > 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(decoded.ch), static_cast<std::uint32_t>(c.ch));
    }
  }
}

TEST(Utf8, AFirstPageReadsAsUtf8WhenValidAndBeyondAscii) {
  struct Case {
    const char* what;
    std::string bytes;
    // True when the file goes on after this page. It excuses a sequence cut at the end, but only
    // one that more bytes could complete: E6 97 lacks just its third byte, while E0 80 is already
    // overlong.
    bool more_follow;
    // Plain ASCII gives false because its bytes read the same either way and so are no evidence
    // for UTF-8.
    bool utf8;
  } cases[] = {
      {"ASCII only is not enough", "plain text\r\n", false, false},
      {"one accented letter", "caf\xC3\xA9\r\n", false, true},
      {"an invalid byte anywhere", "caf\xC3\xA9 \xFF", false, false},
      {"code page 437 accents", "caf\x82\r\n", false, false},
      {"a sequence cut by the page's end, more to come", "caf\xC3\xA9 \xE6\x97", true, true},
      {"the same cut at the file's end", "caf\xC3\xA9 \xE6\x97", false, false},
      {"a cut that could never be completed", "caf\xC3\xA9 \xE0\x80", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LooksLikeUtf8(Bytes(c.bytes), c.bytes.size(), c.more_follow), c.utf8);
  }
}

}  // namespace
}  // namespace fvx
