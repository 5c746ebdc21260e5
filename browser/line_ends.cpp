// Fast forms of the line-end tests, and the choice of a file's convention;
// see line_ends.h for the rule itself.
#include "browser/line_ends.h"

#include <cstring>

#include <string.h>  // memrchr

#include "dos/dos.h"

namespace fvx {

LineEndStyle ChooseLineEnds(LineEndChoice choice, const std::uint8_t* bytes, std::size_t count) {
  switch (choice) {
    case LineEndChoice::kDos: return LineEndStyle::kDos;
    case LineEndChoice::kUnix: return LineEndStyle::kUnix;
    case LineEndChoice::kAuto: break;
  }
  // A majority vote, so that a stray CR in a Unix file (a progress bar) or
  // a stray LF in a DOS file does not turn the whole file into one line.
  std::size_t lone_feeds = 0;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != LineEnds::kLineFeed) continue;
    if (i > 0 && bytes[i - 1] == LineEnds::kCarriageReturn) {
      ++pairs;
    } else {
      ++lone_feeds;
    }
  }
  return lone_feeds > pairs ? LineEndStyle::kUnix : LineEndStyle::kDos;
}

std::optional<LineEndChoice> ReadLineEndChoice(std::string_view text) {
  if (SameWordIgnoringCase(text, "auto")) return LineEndChoice::kAuto;
  if (SameWordIgnoringCase(text, "dos")) return LineEndChoice::kDos;
  if (SameWordIgnoringCase(text, "unix")) return LineEndChoice::kUnix;
  return std::nullopt;
}

const std::uint8_t* LineEnds::FindEnd(const std::uint8_t* from, const std::uint8_t* to) const {
  if (from >= to) return nullptr;
  const auto count = static_cast<std::size_t>(to - from);
  if (mask_ == 0xFF) {
    return static_cast<const std::uint8_t*>(std::memchr(from, EndByte(), count));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (EndsLine(static_cast<std::uint8_t>(from[i] & mask_))) return from + i;
  }
  return nullptr;
}

std::ptrdiff_t LineEnds::FindLastEnd(const std::uint8_t* bytes, std::size_t count) const {
  if (mask_ == 0xFF) {
    const void* last = memrchr(bytes, EndByte(), count);
    return last == nullptr ? -1 : static_cast<const std::uint8_t*>(last) - bytes;
  }
  for (std::size_t i = count; i > 0; --i) {
    if (EndsLine(static_cast<std::uint8_t>(bytes[i - 1] & mask_))) {
      return static_cast<std::ptrdiff_t>(i - 1);
    }
  }
  return -1;
}

namespace {

// Counts in blocks of fixed length with a byte-wide accumulator, a shape the
// compiler vectorises at -O2; the block is short enough that the 8-bit sums
// cannot overflow.
constexpr std::size_t kBlock = 128;

std::size_t CountBlock(const std::uint8_t* bytes, std::uint8_t mask, std::uint8_t end) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    sum = static_cast<std::uint8_t>(sum + ((bytes[i] & mask) == end ? 1 : 0));
  }
  return sum;
}

}  // namespace

std::size_t LineEnds::CountEnds(const std::uint8_t* bytes, std::size_t count) const {
  const std::uint8_t end = EndByte();
  std::size_t total = 0;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) total += CountBlock(bytes + i, mask_, end);
  for (; i < count; ++i) {
    if (EndsLine(static_cast<std::uint8_t>(bytes[i] & mask_))) ++total;
  }
  return total;
}

}  // namespace fvx
