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

// A lane tests 16 bytes at once against one pattern byte. Below 128 the
// test is exact: the byte is masked, and when the pattern byte is a capital
// letter and case is ignored, bit 5 is set on both sides, which makes a
// capital and its small letter equal and nothing else (upper-casing changes
// no other byte below 128). Bytes of 128 and up all pass when some such
// byte can match.
struct VectorLane {
  Bytes16 mask;
  Bytes16 case_bit;
  Bytes16 target;
  bool high;
};

VectorLane Vector(const MatchFinder::Lane& lane, std::uint8_t mask) {
  return {Splat(mask), Splat(lane.case_bit), Splat(static_cast<std::uint8_t>(lane.target | lane.case_bit)),
          lane.high};
}

template <bool kHigh>
Bytes16 Candidates(Bytes16 raw, const VectorLane& lane) {
  const Bytes16 x = (raw & lane.mask) | lane.case_bit;
  Bytes16 hit = reinterpret_cast<Bytes16>(x == lane.target);
  if constexpr (kHigh) hit |= reinterpret_cast<Bytes16>(x > 0x7F);
  return hit;
}

// The first block offset whose pairs (i, i + 1) show a candidate, scanning
// blocks that lie wholly in [0, n) (a block needs one byte beyond it); the
// offset where no whole block is left when none does. Blocks go four at a
// time while they fit, so a candidate's block is 64 bytes long there and 16
// after. For a one-byte pattern only the first lane counts.
template <bool kHigh, bool kPair>
Bytes16 PairHits(const std::uint8_t* at, const VectorLane& a, const VectorLane& b) {
  Bytes16 hit = Candidates<kHigh>(Load(at), a);
  if constexpr (kPair) hit &= Candidates<kHigh>(Load(at + 1), b);
  return hit;
}

template <bool kHigh, bool kPair>
std::size_t FirstBlock(const std::uint8_t* bytes, std::size_t n, const VectorLane& a,
                       const VectorLane& b, std::size_t& length) {
  std::size_t i = 0;
  length = 4 * kWidth;
  for (; i + 4 * kWidth + 1 <= n; i += 4 * kWidth) {
    const Bytes16 hit = PairHits<kHigh, kPair>(bytes + i, a, b) |
                        PairHits<kHigh, kPair>(bytes + i + kWidth, a, b) |
                        PairHits<kHigh, kPair>(bytes + i + 2 * kWidth, a, b) |
                        PairHits<kHigh, kPair>(bytes + i + 3 * kWidth, a, b);
    if (Any(hit)) return i;
  }
  length = kWidth;
  for (; i + kWidth + 1 <= n; i += kWidth) {
    if (Any(PairHits<kHigh, kPair>(bytes + i, a, b))) return i;
  }
  length = n - i;
  return i;
}

// The same going down: blocks [i, i + 16) with i >= 1 and their pairs
// (i - 1, i), from the top down; the candidate block's end, its length
// given as for FirstBlock.
template <bool kHigh, bool kPair>
Bytes16 PairHitsDown(const std::uint8_t* at, const VectorLane& a, const VectorLane& b) {
  Bytes16 hit = Candidates<kHigh>(Load(at), a);
  if constexpr (kPair) hit &= Candidates<kHigh>(Load(at - 1), b);
  return hit;
}

template <bool kHigh, bool kPair>
std::size_t LastBlock(const std::uint8_t* bytes, std::size_t n, const VectorLane& a,
                      const VectorLane& b, std::size_t& length) {
  std::size_t top = n;  // blocks end at top
  length = 4 * kWidth;
  for (; top >= 4 * kWidth + 1; top -= 4 * kWidth) {
    const std::uint8_t* at = bytes + top - 4 * kWidth;
    const Bytes16 hit = PairHitsDown<kHigh, kPair>(at, a, b) |
                        PairHitsDown<kHigh, kPair>(at + kWidth, a, b) |
                        PairHitsDown<kHigh, kPair>(at + 2 * kWidth, a, b) |
                        PairHitsDown<kHigh, kPair>(at + 3 * kWidth, a, b);
    if (Any(hit)) return top;
  }
  length = kWidth;
  for (; top >= kWidth + 1; top -= kWidth) {
    if (Any(PairHitsDown<kHigh, kPair>(bytes + top - kWidth, a, b))) return top;
  }
  length = top;
  return top;
}

template <bool kHigh>
std::size_t FirstBlockOf(bool pair, const std::uint8_t* bytes, std::size_t n,
                         const VectorLane& a, const VectorLane& b, std::size_t& length) {
  return pair ? FirstBlock<kHigh, true>(bytes, n, a, b, length)
              : FirstBlock<kHigh, false>(bytes, n, a, b, length);
}

template <bool kHigh>
std::size_t LastBlockOf(bool pair, const std::uint8_t* bytes, std::size_t n,
                        const VectorLane& a, const VectorLane& b, std::size_t& length) {
  return pair ? LastBlock<kHigh, true>(bytes, n, a, b, length)
              : LastBlock<kHigh, false>(bytes, n, a, b, length);
}

}  // namespace

MatchFinder::MatchFinder(const SearchPattern& pattern)
    : pattern_(pattern), length_(pattern.Length()) {
  auto lane = [&](int k) {
    const std::uint8_t target = pattern.At(k);
    const bool capital = target >= 'A' && target <= 'Z';
    return Lane{target, static_cast<std::uint8_t>(pattern.IgnoresCase() && capital ? 0x20 : 0),
                pattern.HighByteMatches(k)};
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
  const VectorLane a = Vector(first_, pattern_.Mask());
  const VectorLane b = Vector(second_, pattern_.Mask());
  const bool pair = length_ > 1;
  const bool high = first_.high || (pair && second_.high);
  std::size_t i = 0;
  for (;;) {
    std::size_t length = 0;
    i += high ? FirstBlockOf<true>(pair, bytes + i, n - i, a, b, length)
              : FirstBlockOf<false>(pair, bytes + i, n - i, a, b, length);
    // Check the candidate block, or the tail the blocks did not cover.
    const std::size_t stop = i + length;
    for (; i < stop; ++i) {
      if (StartsAt(bytes, i, n)) return i;
    }
    if (i >= n) return n;
  }
}

std::ptrdiff_t MatchFinder::FindEnd(const std::uint8_t* bytes, std::size_t n) const {
  const VectorLane a = Vector(last_, pattern_.Mask());
  const VectorLane b = Vector(before_last_, pattern_.Mask());
  const bool pair = length_ > 1;
  const bool high = last_.high || (pair && before_last_.high);
  std::size_t top = n;  // indices below top are still to look at
  for (;;) {
    std::size_t length = 0;
    top = high ? LastBlockOf<true>(pair, bytes, top, a, b, length)
               : LastBlockOf<false>(pair, bytes, top, a, b, length);
    const std::size_t stop = top - length;
    for (; top > stop; --top) {
      if (EndsAt(bytes, top - 1)) return static_cast<std::ptrdiff_t>(top - 1);
    }
    if (top == 0) return -1;
  }
}

}  // namespace fvx
