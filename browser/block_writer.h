// Copying a range of the browsed file out in pieces, for WriteBlock.
#pragma once

#include <cstdint>
#include <functional>

#include "browser/browser.h"

namespace fvx {

// The largest piece WriteBlock hands to a single write.
inline constexpr int kBlockPiece = 1024;

// Where the pieces go: writes `count` bytes, gives a DOS error or 0.
using PieceWriter = std::function<DosError(const std::uint8_t* bytes, std::uint32_t count)>;

// Hands the bytes from..to-1 of the browsed file, masked with CharMask, to
// `write` in pieces of at most kBlockPiece bytes, in order; stops at the
// first piece that fails and gives its error, else 0. Reads through the
// Browser's scan, so a page-read failure unwinds as everywhere else.
DosError CopyRange(Browser& browser, FilePos from, FilePos to, const PieceWriter& write);

}  // namespace fvx
