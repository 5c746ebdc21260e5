// The decoder follows the well-formed byte sequences of the Unicode
// standard: the second byte's range depends on the lead byte (E0 and F0
// exclude the overlong forms, ED the surrogates, F4 what lies above
// U+10FFFF); later bytes are any continuation byte.
#include "toolkit/utf8.h"

namespace fvx {

namespace {

bool Continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the byte after `lead` (Pre: Utf8Length(lead) >= 2).
bool SecondFits(std::uint8_t lead, std::uint8_t second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return Continuation(second);
  }
}

// How many bytes of bytes[0..count) fit the sequence the first one starts,
// up to its length.
int FittingBytes(const std::uint8_t* bytes, std::size_t count, int length) {
  int fit = 1;
  while (fit < length && static_cast<std::size_t>(fit) < count) {
    const std::uint8_t byte = bytes[fit];
    if (!(fit == 1 ? SecondFits(bytes[0], byte) : Continuation(byte))) break;
    ++fit;
  }
  return fit;
}

}  // namespace

int Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Utf8Char DecodeUtf8(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t lead = bytes[0];
  const int length = Utf8Length(lead);
  if (length == 1) return {lead, 1};
  if (length == 0 || FittingBytes(bytes, count, length) < length) return {};
  char32_t ch = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) ch = (ch << 6) | (bytes[i] & 0x3F);
  return {ch, length};
}

bool Utf8Prefix(const std::uint8_t* bytes, std::size_t count) {
  const int length = Utf8Length(bytes[0]);
  return length > 1 && count < static_cast<std::size_t>(length) &&
         FittingBytes(bytes, count, length) == static_cast<int>(count);
}

bool LooksLikeUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow) {
  bool multi = false;
  std::size_t i = 0;
  while (i < count) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char decoded = DecodeUtf8(bytes + i, count - i);
    if (decoded.length == 0) return more_follow && Utf8Prefix(bytes + i, count - i);
    multi = true;
    i += static_cast<std::size_t>(decoded.length);
  }
  return multi;
}

}  // namespace fvx
