// The pair search of search_skip.h with the compiler's generic vector types
// (GCC and Clang): plain loads, compares and masks, no target-specific code.
#include "browser/search_skip.h"

#include <cstring>

namespace fvx {

namespace {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kWidth = 16;

Bytes16 Load(const std::uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, kWidth);
  return v;
}

Bytes16 Splat(std::uint8_t byte) {
  Bytes16 v;
  std::memset(&v, byte, kWidth);
  return v;
}

bool Any(Bytes16 v) {
  std::uint64_t halves[2];
  std::memcpy(halves, &v, kWidth);
  return (halves[0] | halves[1]) != 0;
}

// The bytes as the pattern sees them, for bytes below 128: masked, and with
// case ignored a-z turned into A-Z (upper-casing changes nothing else there).
template <bool kFold>
Bytes16 Comparable(Bytes16 raw, Bytes16 mask) {
  Bytes16 x = raw & mask;
  if constexpr (kFold) {
    const auto small = reinterpret_cast<Bytes16>((x >= 'a') & (x <= 'z'));
    x = x - (small & Splat(0x20));
  }
  return x;
}

struct VectorLane {
  Bytes16 target;
  Bytes16 high;  // all ones when bytes of 128 and up may match
};

VectorLane Vector(const MatchFinder::Lane& lane) {
  return {Splat(lane.target), Splat(lane.high ? 0xFF : 0x00)};
}

Bytes16 Candidates(Bytes16 x, const VectorLane& lane) {
  return reinterpret_cast<Bytes16>(x == lane.target) |
         (reinterpret_cast<Bytes16>(x > 0x7F) & lane.high);
}

// The first block offset (a multiple of 16 from 0) whose 16 pairs
// (i, i + 1) show a candidate, scanning blocks that lie wholly in [0, n);
// n when none. For a one-byte pattern only the first lane counts.
template <bool kFold, bool kPair>
std::size_t FirstBlock(const std::uint8_t* bytes, std::size_t n, Bytes16 mask,
                       const VectorLane& a, const VectorLane& b) {
  std::size_t i = 0;
  for (; i + kWidth + 1 <= n; i += kWidth) {
    Bytes16 hit = Candidates(Comparable<kFold>(Load(bytes + i), mask), a);
    if constexpr (kPair) hit &= Candidates(Comparable<kFold>(Load(bytes + i + 1), mask), b);
    if (Any(hit)) return i;
  }
  return i;
}

// The same going down: blocks [i, i + 16) with i >= 1, their pairs
// (i - 1, i), from the top block down; the block's start, or 0 when the
// rest lies below 16 + 1 bytes.
template <bool kFold, bool kPair>
std::size_t LastBlock(const std::uint8_t* bytes, std::size_t n, Bytes16 mask,
                      const VectorLane& a, const VectorLane& b) {
  std::size_t top = n;  // blocks end at top
  while (top >= kWidth + 1) {
    const std::size_t i = top - kWidth;
    Bytes16 hit = Candidates(Comparable<kFold>(Load(bytes + i), mask), a);
    if constexpr (kPair) hit &= Candidates(Comparable<kFold>(Load(bytes + i - 1), mask), b);
    if (Any(hit)) return top;
    top = i;
  }
  return top;
}

}  // namespace

MatchFinder::MatchFinder(const SearchPattern& pattern)
    : pattern_(pattern), length_(pattern.Length()) {
  auto lane = [&](int k) {
    return Lane{pattern.At(k), pattern.HighByteMatches(k)};
  };
  first_ = lane(0);
  last_ = lane(length_ - 1);
  if (length_ > 1) {
    second_ = lane(1);
    before_last_ = lane(length_ - 2);
  }
}

bool MatchFinder::StartsAt(const std::uint8_t* bytes, std::size_t i, std::size_t n) const {
  if (!pattern_.Matches(bytes[i], 0)) return false;
  return length_ == 1 || i + 1 == n || pattern_.Matches(bytes[i + 1], 1);
}

bool MatchFinder::EndsAt(const std::uint8_t* bytes, std::size_t i) const {
  if (!pattern_.Matches(bytes[i], length_ - 1)) return false;
  return length_ == 1 || i == 0 || pattern_.Matches(bytes[i - 1], length_ - 2);
}

std::size_t MatchFinder::FindStart(const std::uint8_t* bytes, std::size_t n) const {
  const Bytes16 mask = Splat(pattern_.Mask());
  const VectorLane a = Vector(first_);
  const VectorLane b = Vector(second_);
  const bool fold = pattern_.IgnoresCase();
  const bool pair = length_ > 1;
  std::size_t i = 0;
  for (;;) {
    const std::size_t rest = n - i;
    std::size_t block = 0;
    if (fold) {
      block = pair ? FirstBlock<true, true>(bytes + i, rest, mask, a, b)
                   : FirstBlock<true, false>(bytes + i, rest, mask, a, b);
    } else {
      block = pair ? FirstBlock<false, true>(bytes + i, rest, mask, a, b)
                   : FirstBlock<false, false>(bytes + i, rest, mask, a, b);
    }
    i += block;
    // Check the candidate block, or the tail the blocks did not cover.
    const std::size_t stop = i + kWidth + 1 <= n ? i + kWidth : n;
    for (; i < stop; ++i) {
      if (StartsAt(bytes, i, n)) return i;
    }
    if (i >= n) return n;
  }
}

std::ptrdiff_t MatchFinder::FindEnd(const std::uint8_t* bytes, std::size_t n) const {
  const Bytes16 mask = Splat(pattern_.Mask());
  const VectorLane a = Vector(last_);
  const VectorLane b = Vector(before_last_);
  const bool fold = pattern_.IgnoresCase();
  const bool pair = length_ > 1;
  std::size_t top = n;  // indices below top are still to look at
  for (;;) {
    std::size_t block = 0;
    if (fold) {
      block = pair ? LastBlock<true, true>(bytes, top, mask, a, b)
                   : LastBlock<true, false>(bytes, top, mask, a, b);
    } else {
      block = pair ? LastBlock<false, true>(bytes, top, mask, a, b)
                   : LastBlock<false, false>(bytes, top, mask, a, b);
    }
    top = block;
    const std::size_t stop = top >= kWidth + 1 ? top - kWidth : 0;
    for (; top > stop; --top) {
      if (EndsAt(bytes, top - 1)) return static_cast<std::ptrdiff_t>(top - 1);
    }
    if (top == 0) return -1;
  }
}

}  // namespace fvx
