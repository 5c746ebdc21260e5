// The test of a first page; the decoder itself is inline in utf8.h.
#include "toolkit/utf8.h"

namespace fvx {

bool Utf8Prefix(const std::uint8_t* bytes, std::size_t count) {
  const int length = Utf8Length(bytes[0]);
  return length > 1 && count < static_cast<std::size_t>(length) &&
         utf8_detail::FittingBytes(bytes, count, length) == static_cast<int>(count);
}

namespace {

// Every sequence of bytes[0..count) valid (a cut one at the end only when
// `more_follow`); `multi` tells whether one was longer than a byte.
bool AllValid(const std::uint8_t* bytes, std::size_t count, bool more_follow, bool& multi) {
  multi = false;
  std::size_t i = 0;
  while (i < count) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char decoded = DecodeUtf8(bytes + i, count - i);
    multi = true;   // a cut sequence counts as the character it begins
    if (decoded.length == 0) return more_follow && Utf8Prefix(bytes + i, count - i);
    i += static_cast<std::size_t>(decoded.length);
  }
  return true;
}

}  // namespace

bool LooksLikeUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow) {
  bool multi = false;
  return AllValid(bytes, count, more_follow, multi) && multi;
}

bool ValidUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow) {
  bool multi = false;
  return AllValid(bytes, count, more_follow, multi);
}

}  // namespace fvx
