// Decoding UTF-8 that may be broken or cut.
//
// The viewer shows any file, so the decoder never fails: it says whether a
// valid sequence starts at a byte and how long it is, and the caller shows
// a byte that starts none as that byte alone. Valid means the shortest form
// of a scalar value: no overlong forms, no surrogates, nothing above
// U+10FFFF. A sequence is judged on its own bytes only, so a lead byte whose
// continuation bytes are missing is not valid even when what follows would
// be, and a byte after an invalid one is judged afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fvx {

struct Utf8Char {
  char32_t ch = 0;
  int length = 0;   // 1 to 4; 0 when no valid sequence starts at the byte
};

// How many bytes a sequence that starts with `lead` has (1 to 4), or 0 for
// a byte that starts none (a continuation byte, C0, C1, F5-FF).
inline int Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

namespace utf8_detail {
// The second byte's range depends on the lead byte (E0 and F0 exclude the
// overlong forms, ED the surrogates, F4 what lies above U+10FFFF); later
// bytes are any continuation byte.
inline bool SecondFits(std::uint8_t lead, std::uint8_t second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return (second & 0xC0) == 0x80;
  }
}
// How many bytes of bytes[0..count) fit the sequence the first one starts,
// up to its length.
inline int FittingBytes(const std::uint8_t* bytes, std::size_t count, int length) {
  int fit = 1;
  while (fit < length && static_cast<std::size_t>(fit) < count) {
    const std::uint8_t byte = bytes[fit];
    if (!(fit == 1 ? SecondFits(bytes[0], byte) : (byte & 0xC0) == 0x80)) break;
    ++fit;
  }
  return fit;
}
}  // namespace utf8_detail

// The sequence at bytes[0], given the `count` bytes available (count >= 1;
// fewer than the sequence needs when it is cut, which is then not valid).
// Inline: the row renderer decodes every character it draws.
inline Utf8Char DecodeUtf8(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t lead = bytes[0];
  const int length = Utf8Length(lead);
  if (length == 1) return {lead, 1};
  if (length == 0 || utf8_detail::FittingBytes(bytes, count, length) < length) return {};
  char32_t ch = lead & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) ch = (ch << 6) | (bytes[i] & 0x3Fu);
  return {ch, length};
}

// Whether bytes[0..count) could start a valid sequence that the bytes after
// them complete (count below the sequence's length, every byte so far
// fitting).
bool Utf8Prefix(const std::uint8_t* bytes, std::size_t count);

// Whether `bytes` read as UTF-8 text: every sequence valid, and at least one
// of more than one byte. A sequence cut by the end counts as valid when
// `more_follow` (the text goes on past these bytes).
bool LooksLikeUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow);
// The same without the need for a character beyond ASCII: every sequence
// valid (ASCII alone is valid UTF-8).
bool ValidUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow);

// Append the UTF-8 form of `ch` (a scalar value) to a std::string or a
// std::u8string.
template <typename Text>
void AppendUtf8(Text& out, char32_t ch) {
  auto put = [&out](char32_t value) {
    out.push_back(static_cast<typename Text::value_type>(value));
  };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

}  // namespace fvx
