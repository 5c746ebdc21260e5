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
int Utf8Length(std::uint8_t lead);

// The sequence at bytes[0], given the `count` bytes available (count >= 1;
// fewer than the sequence needs when it is cut, which is then not valid).
Utf8Char DecodeUtf8(const std::uint8_t* bytes, std::size_t count);

// Whether bytes[0..count) could start a valid sequence that the bytes after
// them complete (count below the sequence's length, every byte so far
// fitting).
bool Utf8Prefix(const std::uint8_t* bytes, std::size_t count);

// Whether `bytes` read as UTF-8 text: every sequence valid, and at least one
// of more than one byte. A sequence cut by the end counts as valid when
// `more_follow` (the text goes on past these bytes).
bool LooksLikeUtf8(const std::uint8_t* bytes, std::size_t count, bool more_follow);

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
