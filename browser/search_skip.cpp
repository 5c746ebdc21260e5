// The candidate search of search_skip.h with the compiler's generic vector
// types (GCC and Clang): plain loads, compares and masks, no target-specific
// code.
#include "browser/search_skip.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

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

// Whether the loops count line ends, which byte ends a line (CR or LF), and
// whether bit 7 is stripped.
constexpr int kNoCount = 0, kCountPlain = 1, kCountStripped = 2, kCountPlainFeeds = 3,
              kCountStrippedFeeds = 4;

// Line ends counted on the way, 16 byte counters at once: each block's
// compare gives all ones (minus one) per line end, the loops add these up
// in a register and hand the counters over before any can pass 255, and the
// tally sums them.
template <int kCount>
Bytes16 ReturnsOf(Bytes16 raw) {
  constexpr bool kStripped = kCount == kCountStripped || kCount == kCountStrippedFeeds;
  constexpr std::uint8_t kEnd = kCount >= kCountPlainFeeds ? 10 : 13;
  if constexpr (kStripped) raw &= Splat(0x7F);  // 0x8D (0x8A) counts too
  return reinterpret_cast<Bytes16>(raw == Splat(kEnd));
}

// Rounds of four blocks a register of counters can take.
constexpr int kRoundsPerTally = 63;

struct Tally {
  std::size_t total = 0;

  void Add(Bytes16 counters) {
    std::uint64_t halves[2];
    std::memcpy(halves, &counters, kWidth);
    for (std::uint64_t w : halves) {
      w = (w & 0x00FF00FF00FF00FFu) + ((w >> 8) & 0x00FF00FF00FF00FFu);
      w = (w & 0x0000FFFF0000FFFFu) + ((w >> 16) & 0x0000FFFF0000FFFFu);
      total += static_cast<std::size_t>((w & 0xFFFFFFFFu) + (w >> 32));
    }
  }
};

// A lane tests 16 bytes at once against one pattern byte. Below 128 the
// test is exact: the byte is masked, and when the pattern byte is a capital
// letter and case is ignored, bit 5 is cleared as well, which makes a
// capital and its small letter equal and nothing else (upper-casing changes
// no other byte below 128); both come down to one AND with `keep`. Bytes
// of 128 and up all pass when some such byte can match.
struct VectorLane {
  Bytes16 keep;
  Bytes16 target;
  bool high;
};

VectorLane Vector(const MatchFinder::Lane& lane, std::uint8_t mask) {
  const auto keep = static_cast<std::uint8_t>(mask & ~lane.case_bit);
  return {Splat(keep), Splat(static_cast<std::uint8_t>(lane.target & keep)), lane.high};
}

template <bool kHigh>
Bytes16 Candidates(Bytes16 raw, const VectorLane& lane) {
  const Bytes16 x = raw & lane.keep;
  Bytes16 hit = reinterpret_cast<Bytes16>(x == lane.target);
  if constexpr (kHigh) hit |= reinterpret_cast<Bytes16>(x > 0x7F);
  return hit;
}

// A candidate test over 16 positions: the near lane at each position and,
// with two lanes, the far lane `distance` bytes further on (backward:
// further down).
template <bool kHigh, bool kTwo>
Bytes16 Hits(const std::uint8_t* at, std::ptrdiff_t distance, const VectorLane& near,
             const VectorLane& far) {
  Bytes16 hit = Candidates<kHigh>(Load(at), near);
  if constexpr (kTwo) hit &= Candidates<kHigh>(Load(at + distance), far);
  return hit;
}

// Four blocks from `at` at once: whether any position shows a candidate
// (its hits are worked out again for the rare round that does, so that
// they stay in registers here), and with kCount the blocks' carriage
// returns added to `returns` (minus one each).
template <bool kHigh, bool kTwo, int kCount>
Bytes16 Round(const std::uint8_t* at, std::ptrdiff_t distance, const VectorLane& near,
              const VectorLane& far, Bytes16& returns) {
  Bytes16 any{};
  for (std::size_t b = 0; b < 4; ++b) {
    const Bytes16 raw = Load(at + b * kWidth);
    Bytes16 hit = Candidates<kHigh>(raw, near);
    if constexpr (kTwo) hit &= Candidates<kHigh>(Load(at + b * kWidth + distance), far);
    any |= hit;
    if constexpr (kCount != kNoCount) returns += ReturnsOf<kCount>(raw);
  }
  return any;
}

// The candidate positions of a block, as two words of 8 bytes in address
// order; a candidate byte is all ones.
struct Words {
  std::uint64_t word[2];
};
Words WordsOf(Bytes16 hit) {
  Words w;
  std::memcpy(w.word, &hit, kWidth);
  return w;
}
constexpr bool kLittle = std::endian::native == std::endian::little;
// The lowest and the highest address among a word's candidate bytes, and
// the word without one of them.
int LowestByte(std::uint64_t w) {
  return (kLittle ? std::countr_zero(w) : std::countl_zero(w)) / 8;
}
int HighestByte(std::uint64_t w) {
  return 7 - (kLittle ? std::countl_zero(w) : std::countr_zero(w)) / 8;
}
std::uint64_t WithoutByte(std::uint64_t w, int byte) {
  return w & ~(std::uint64_t{0xFF} << (kLittle ? 8 * byte : 56 - 8 * byte));
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The block's candidates in ascending order, each checked with `starts`.
template <typename Check>
std::size_t FirstChecked(Bytes16 hit, std::size_t base, const Check& starts) {
  const Words w = WordsOf(hit);
  for (std::size_t half = 0; half < 2; ++half) {
    for (std::uint64_t word = w.word[half]; word != 0;) {
      const int byte = LowestByte(word);
      const std::size_t i = base + 8 * half + static_cast<std::size_t>(byte);
      if (starts(i)) return i;
      word = WithoutByte(word, byte);
    }
  }
  return kNone;
}

// The block's candidates in descending order, each checked with `ends`.
template <typename Check>
std::size_t LastChecked(Bytes16 hit, std::size_t base, const Check& ends) {
  const Words w = WordsOf(hit);
  for (std::size_t half = 2; half-- > 0;) {
    for (std::uint64_t word = w.word[half]; word != 0;) {
      const int byte = HighestByte(word);
      const std::size_t i = base + 8 * half + static_cast<std::size_t>(byte);
      if (ends(i)) return i;
      word = WithoutByte(word, byte);
    }
  }
  return kNone;
}

// The first i in [0, n) that `starts`: vector blocks (four at a time while
// they fit) for the positions whose far byte lies below n, one by one for
// the rest. With kCount the line ends of the blocks passed four at a time
// go to `tally`, up to `counted` (the caller counts the few bytes from
// there to the result).
template <bool kHigh, bool kTwo, int kCount, typename Check>
std::size_t Upward(const std::uint8_t* bytes, std::size_t n, std::size_t distance,
                   const VectorLane& near, const VectorLane& far, const Check& starts,
                   Tally& tally, std::size_t& counted) {
  const auto d = static_cast<std::ptrdiff_t>(distance);
  std::size_t i = 0;
  Bytes16 counters{};
  int rounds = 0;
  for (; i + distance + 4 * kWidth <= n; i += 4 * kWidth) {
    Bytes16 returns{};
    if (Any(Round<kHigh, kTwo, kCount>(bytes + i, d, near, far, returns))) {
      for (std::size_t b = 0; b < 4; ++b) {
        const std::size_t at = i + b * kWidth;
        const Bytes16 hit = Hits<kHigh, kTwo>(bytes + at, d, near, far);
        const std::size_t found = FirstChecked(hit, at, starts);
        if (found != kNone) {
          tally.Add(counters);
          counted = i;
          return found;
        }
      }
    }
    if constexpr (kCount != kNoCount) {
      counters -= returns;
      if (++rounds == kRoundsPerTally) {
        tally.Add(counters);
        counters = Bytes16{};
        rounds = 0;
      }
    }
  }
  tally.Add(counters);
  counted = i;
  for (; i + distance + kWidth <= n; i += kWidth) {
    const Bytes16 hit = Hits<kHigh, kTwo>(bytes + i, d, near, far);
    if (!Any(hit)) continue;
    const std::size_t found = FirstChecked(hit, i, starts);
    if (found != kNone) return found;
  }
  // Near the end the far byte lies beyond n: the near lane alone.
  for (; i + kWidth <= n; i += kWidth) {
    const Bytes16 hit = Hits<kHigh, false>(bytes + i, 0, near, far);
    if (!Any(hit)) continue;
    const std::size_t found = FirstChecked(hit, i, starts);
    if (found != kNone) return found;
  }
  for (; i < n; ++i) {
    if (starts(i)) return i;
  }
  return n;
}

// The last i in [0, n) that `ends`, going down the same way; kNone when
// there is none. With kCount the line ends of the blocks passed four at a
// time go to `tally`, down to `counted`.
template <bool kHigh, bool kTwo, int kCount, typename Check>
std::size_t Downward(const std::uint8_t* bytes, std::size_t n, std::size_t distance,
                     const VectorLane& near, const VectorLane& far, const Check& ends,
                     Tally& tally, std::size_t& counted) {
  const auto d = -static_cast<std::ptrdiff_t>(distance);
  std::size_t top = n;  // positions below top are still to look at
  Bytes16 counters{};
  int rounds = 0;
  for (; top >= distance + 4 * kWidth; top -= 4 * kWidth) {
    const std::size_t base = top - 4 * kWidth;
    Bytes16 returns{};
    if (Any(Round<kHigh, kTwo, kCount>(bytes + base, d, near, far, returns))) {
      for (std::size_t b = 4; b-- > 0;) {
        const std::size_t at = base + b * kWidth;
        const Bytes16 hit = Hits<kHigh, kTwo>(bytes + at, d, near, far);
        const std::size_t found = LastChecked(hit, at, ends);
        if (found != kNone) {
          tally.Add(counters);
          counted = top;
          return found;
        }
      }
    }
    if constexpr (kCount != kNoCount) {
      counters -= returns;
      if (++rounds == kRoundsPerTally) {
        tally.Add(counters);
        counters = Bytes16{};
        rounds = 0;
      }
    }
  }
  tally.Add(counters);
  counted = top;
  for (; top >= distance + kWidth; top -= kWidth) {
    const Bytes16 hit = Hits<kHigh, kTwo>(bytes + top - kWidth, d, near, far);
    if (!Any(hit)) continue;
    const std::size_t found = LastChecked(hit, top - kWidth, ends);
    if (found != kNone) return found;
  }
  // Near the start the far byte lies below 0: the near lane alone.
  for (; top >= kWidth; top -= kWidth) {
    const Bytes16 hit = Hits<kHigh, false>(bytes + top - kWidth, 0, near, far);
    if (!Any(hit)) continue;
    const std::size_t found = LastChecked(hit, top - kWidth, ends);
    if (found != kNone) return found;
  }
  for (; top > 0; --top) {
    if (ends(top - 1)) return top - 1;
  }
  return kNone;
}

// Calls `run` with the loop's template arguments as constants.
template <typename Run>
auto Dispatch(bool high, bool two, int count, const Run& run) {
  auto with_count = [&](auto h, auto t) {
    using None = std::integral_constant<int, kNoCount>;
    using Plain = std::integral_constant<int, kCountPlain>;
    using Stripped = std::integral_constant<int, kCountStripped>;
    using PlainFeeds = std::integral_constant<int, kCountPlainFeeds>;
    using StrippedFeeds = std::integral_constant<int, kCountStrippedFeeds>;
    return count == kNoCount           ? run(h, t, None{})
           : count == kCountPlain      ? run(h, t, Plain{})
           : count == kCountStripped   ? run(h, t, Stripped{})
           : count == kCountPlainFeeds ? run(h, t, PlainFeeds{})
                                       : run(h, t, StrippedFeeds{});
  };
  auto with_two = [&](auto h) {
    return two ? with_count(h, std::true_type{}) : with_count(h, std::false_type{});
  };
  return high ? with_two(std::true_type{}) : with_two(std::false_type{});
}

}  // namespace

MatchFinder::MatchFinder(const SearchPattern& pattern, SkipMode mode, std::uint8_t line_end)
    : pattern_(pattern), length_(pattern.Length()), line_end_(line_end) {
  auto lane = [&](int k) {
    const std::uint8_t target = pattern.At(k);
    const bool capital = target >= 'A' && target <= 'Z';
    return Lane{target, static_cast<std::uint8_t>(pattern.IgnoresCase() && capital ? 0x20 : 0),
                pattern.HighByteMatches(k)};
  };
  const int m = length_;
  // How many of the pattern's first bytes a jump may test (backward: its
  // last): up to and including the next byte equal to the first one.
  auto start_length = [&](bool backward) {
    const int first = backward ? m - 1 : 0;
    const int step = backward ? -1 : 1;
    for (int d = 1; d < m; ++d) {
      if (pattern.At(first + step * d) == pattern.At(first)) return d + 1;
    }
    return m;
  };
  // Probes checking `check` bytes from the front (forward) or the back.
  auto forward = [&](int check) {
    return Probe{check, static_cast<std::size_t>(check - 1), lane(0), lane(check - 1)};
  };
  auto backward = [&](int check) {
    return Probe{check, static_cast<std::size_t>(check - 1), lane(m - 1), lane(m - check)};
  };
  const int pair = std::min(m, 2);
  forward_[0] = forward(pair);
  backward_[0] = backward(pair);
  const int start_forward = start_length(false);
  const int start_backward = start_length(true);
  const bool whole_forward = start_forward > 2;
  const bool whole_backward = start_backward > 2;
  forward_[1] = forward(whole_forward ? start_forward : pair);
  backward_[1] = backward(whole_backward ? start_backward : pair);
  if (mode == SkipMode::kWhole) {
    forward_whole_ = backward_whole_ = true;
  } else if (mode == SkipMode::kAdaptive) {
    may_switch_forward_ = whole_forward;
    may_switch_backward_ = whole_backward;
  }
}

bool MatchFinder::StartsAt(const Probe& probe, const std::uint8_t* bytes, std::size_t i,
                           std::size_t n) const {
  for (int j = 0; j < probe.check; ++j) {
    const std::size_t at = i + static_cast<std::size_t>(j);
    if (at == n) return true;  // the rest lies in the next page
    if (!pattern_.Matches(bytes[at], j)) return false;
  }
  return true;
}

bool MatchFinder::EndsAt(const Probe& probe, const std::uint8_t* bytes, std::size_t i) const {
  for (int j = 0; j < probe.check; ++j) {
    if (static_cast<std::size_t>(j) > i) return true;  // the rest lies in the previous page
    if (!pattern_.Matches(bytes[i - static_cast<std::size_t>(j)], length_ - 1 - j)) return false;
  }
  return true;
}

int MatchFinder::CountKind(const Passed* passed) const {
  if (passed == nullptr) return kNoCount;
  const bool plain = pattern_.Mask() == 0xFF;
  if (line_end_ == 10) return plain ? kCountPlainFeeds : kCountStrippedFeeds;
  return plain ? kCountPlain : kCountStripped;
}

std::size_t MatchFinder::FindStart(const std::uint8_t* bytes, std::size_t n, Passed* passed) {
  const Probe& probe = forward_[forward_whole_ ? 1 : 0];
  const VectorLane near = Vector(probe.near, pattern_.Mask());
  const VectorLane far = Vector(probe.far, pattern_.Mask());
  int failed = 0;
  const auto starts = [&](std::size_t i) {
    if (StartsAt(probe, bytes, i, n)) return true;
    ++failed;
    return false;
  };
  const std::size_t d = probe.distance;
  Tally tally;
  std::size_t counted = 0;
  const std::size_t found = Dispatch(
      probe.near.high || probe.far.high, probe.check > 1, CountKind(passed),
      [&](auto high, auto two, auto count) {
        return Upward<high(), two(), count()>(bytes, n, d, near, far, starts, tally, counted);
      });
  if (passed != nullptr) {
    *passed = {tally.total, counted};
  }
  if (may_switch_forward_ && failed > kCandidatesBeforeSwitch) forward_whole_ = true;
  return found;
}

std::ptrdiff_t MatchFinder::FindEnd(const std::uint8_t* bytes, std::size_t n, Passed* passed) {
  const Probe& probe = backward_[backward_whole_ ? 1 : 0];
  const VectorLane near = Vector(probe.near, pattern_.Mask());
  const VectorLane far = Vector(probe.far, pattern_.Mask());
  int failed = 0;
  const auto ends = [&](std::size_t i) {
    if (EndsAt(probe, bytes, i)) return true;
    ++failed;
    return false;
  };
  const std::size_t d = probe.distance;
  Tally tally;
  std::size_t counted = n;
  const std::size_t found = Dispatch(
      probe.near.high || probe.far.high, probe.check > 1, CountKind(passed),
      [&](auto high, auto two, auto count) {
        return Downward<high(), two(), count()>(bytes, n, d, near, far, ends, tally, counted);
      });
  if (passed != nullptr) {
    *passed = {tally.total, counted};
  }
  if (may_switch_backward_ && failed > kCandidatesBeforeSwitch) backward_whole_ = true;
  return found == kNone ? -1 : static_cast<std::ptrdiff_t>(found);
}

}  // namespace fvx
