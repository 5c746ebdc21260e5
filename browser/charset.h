// The character set a file is read in.
//
// Code page 437 shows every byte as its PC glyph, one column each, as the
// viewer always has. UTF-8 shows each valid sequence as one character, in
// the columns the width table gives; a byte that starts no valid sequence
// is shown as its code page 437 glyph. Only text display differs: hex
// display, line ends, markers, blocks, search and what is written to disk
// work on the bytes, the same in both.
//
// Each open file has its set, chosen when it is opened (ChooseCharset).
// In a UTF-8 locale: UTF-8 unless its first page holds a byte sequence that
// is not valid UTF-8 (so a log whose first accent comes late still reads as
// UTF-8). Outside one: UTF-8 when its first page reads as UTF-8 with at
// least one character beyond ASCII, code page 437 otherwise. A fixed choice
// (FVX_CHARSET) overrides both. The user switches it per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fvx {

enum class Charset : std::uint8_t { kCp437, kUtf8 };

// How OpenFile picks a file's set: by the first page as outside a UTF-8
// locale (kAuto) or as in one (kAutoUtf8Locale), or fixed.
enum class CharsetChoice : std::uint8_t { kAuto, kCp437, kUtf8, kAutoUtf8Locale };

// The set for a file whose first page (or all of it, when shorter) is
// `bytes`; `more_follow` when the file goes on after them, so that a
// sequence cut by the page's end may be completed.
Charset ChooseCharset(CharsetChoice choice, const std::uint8_t* bytes, std::size_t count,
                      bool more_follow);

// "cp437", "utf-8" (or "utf8") or "auto" (kAuto), in any case; nothing for
// any other text.
std::optional<CharsetChoice> ReadCharsetChoice(std::string_view text);

}  // namespace fvx
