// Fast forms of the line-end tests; see line_ends.h for the rule itself.
#include "browser/line_ends.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <string.h>  // memrchr

namespace fvx {

const std::uint8_t* LineEnds::FindEnd(const std::uint8_t* from,
                                      const std::uint8_t* to) const {
  if (from >= to) return nullptr;
  const auto count = static_cast<std::size_t>(to - from);
  if (mask_ == 0xFF) {
    return static_cast<const std::uint8_t*>(std::memchr(from, 13, count));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (EndsLine(static_cast<std::uint8_t>(from[i] & mask_))) return from + i;
  }
  return nullptr;
}

std::ptrdiff_t LineEnds::FindLastBackwardStop(const std::uint8_t* bytes,
                                              std::size_t count) const {
  if (mask_ == 0xFF) {
    // The nearer of the last carriage return and the last line feed.
    const void* cr = memrchr(bytes, 13, count);
    const void* lf = memrchr(bytes, 10, count);
    const auto* last = static_cast<const std::uint8_t*>(std::max(cr, lf, [](const void* a, const void* b) {
      return std::less<const void*>()(a, b);
    }));
    return last == nullptr ? -1 : last - bytes;
  }
  for (std::size_t i = count; i > 0; --i) {
    if (EndsLineBackward(static_cast<std::uint8_t>(bytes[i - 1] & mask_))) {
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

std::size_t CountBlock(const std::uint8_t* bytes, std::uint8_t mask) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    sum = static_cast<std::uint8_t>(
        sum + (LineEnds::EndsLine(static_cast<std::uint8_t>(bytes[i] & mask)) ? 1 : 0));
  }
  return sum;
}

}  // namespace

std::size_t LineEnds::CountEnds(const std::uint8_t* bytes,
                                std::size_t count) const {
  std::size_t total = 0;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) total += CountBlock(bytes + i, mask_);
  for (; i < count; ++i) {
    if (EndsLine(static_cast<std::uint8_t>(bytes[i] & mask_))) ++total;
  }
  return total;
}

}  // namespace fvx
