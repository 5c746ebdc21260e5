// The candidate search of search_skip.h with the compiler's generic vector
// types (GCC and Clang): plain loads, compares and masks, no target-specific
// code.
#include "browser/search_skip.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

#include "browser/byte_frequency.h"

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

// A lane in vector form. Below 128 the AND with `keep` makes the test
// exact: the mask, and bit 5 for a capital letter when case is ignored, so
// that a capital and its small letter compare equal and nothing else
// (upper-casing changes no other byte below 128). The bytes of 128 and up
// that the country case map folds onto the pattern byte come as extras.
struct VectorLane {
  Bytes16 keep, target, extra0, extra1, high;
};

VectorLane Vector(const MatchFinder::Lane& lane) {
  return {Splat(lane.keep), Splat(lane.target), Splat(lane.extra[0]), Splat(lane.extra[1]),
          Splat(lane.any_high ? 0xFF : 0)};
}

template <bool kExtra>
Bytes16 Candidates(Bytes16 raw, const VectorLane& lane) {
  Bytes16 hit = reinterpret_cast<Bytes16>((raw & lane.keep) == lane.target);
  if constexpr (kExtra) {
    hit |= reinterpret_cast<Bytes16>(raw == lane.extra0);
    hit |= reinterpret_cast<Bytes16>(raw == lane.extra1);
    hit |= reinterpret_cast<Bytes16>(raw > 0x7F) & lane.high;
  }
  return hit;
}

// The candidate test at 16 positions from `at`: the low lane's byte lies
// `low` bytes from each position, the high lane's `high` bytes (negative
// going backward, where a position is the pattern's last byte).
template <bool kExtra, bool kTwo>
Bytes16 Hits(const std::uint8_t* at, std::ptrdiff_t low, std::ptrdiff_t high,
             const VectorLane& low_lane, const VectorLane& high_lane) {
  Bytes16 hit = Candidates<kExtra>(Load(at + low), low_lane);
  if constexpr (kTwo) hit &= Candidates<kExtra>(Load(at + high), high_lane);
  return hit;
}

// Four blocks from `at` at once: whether any position shows a candidate
// (its hits are worked out again for the rare round that does, so that
// they stay in registers here), and with kCount the carriage returns of the
// positions themselves added to `returns` (minus one each).
template <bool kExtra, bool kTwo, int kCount>
Bytes16 Round(const std::uint8_t* at, std::ptrdiff_t low, std::ptrdiff_t high,
              const VectorLane& low_lane, const VectorLane& high_lane, Bytes16& returns) {
  Bytes16 any{};
  for (std::size_t b = 0; b < 4; ++b) {
    any |= Hits<kExtra, kTwo>(at + b * kWidth, low, high, low_lane, high_lane);
    if constexpr (kCount != kNoCount) returns += ReturnsOf<kCount>(Load(at + b * kWidth));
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
// they fit) for the positions whose lane bytes both lie below n, one by one
// for the rest. With kCount the line ends of the blocks passed four at a
// time go to `tally`, up to `counted` (the caller counts the few bytes from
// there to the result).
template <bool kExtra, bool kTwo, int kCount, typename Check>
std::size_t Upward(const std::uint8_t* bytes, std::size_t n, std::size_t low, std::size_t high,
                   const VectorLane& low_lane, const VectorLane& high_lane, const Check& starts,
                   Tally& tally, std::size_t& counted) {
  const auto lo = static_cast<std::ptrdiff_t>(low);
  const auto hi = static_cast<std::ptrdiff_t>(high);
  std::size_t i = 0;
  Bytes16 counters{};
  int rounds = 0;
  for (; i + high + 4 * kWidth <= n; i += 4 * kWidth) {
    Bytes16 returns{};
    if (Any(Round<kExtra, kTwo, kCount>(bytes + i, lo, hi, low_lane, high_lane, returns))) {
      for (std::size_t b = 0; b < 4; ++b) {
        const std::size_t at = i + b * kWidth;
        const Bytes16 hit = Hits<kExtra, kTwo>(bytes + at, lo, hi, low_lane, high_lane);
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
  for (; i + high + kWidth <= n; i += kWidth) {
    const Bytes16 hit = Hits<kExtra, kTwo>(bytes + i, lo, hi, low_lane, high_lane);
    if (!Any(hit)) continue;
    const std::size_t found = FirstChecked(hit, i, starts);
    if (found != kNone) return found;
  }
  // Near the end a lane byte lies at or beyond n.
  for (; i < n; ++i) {
    if (starts(i)) return i;
  }
  return n;
}

// The last i in [0, n) that `ends`, going down the same way; kNone when
// there is none. With kCount the line ends of the blocks passed four at a
// time go to `tally`, down to `counted`.
template <bool kExtra, bool kTwo, int kCount, typename Check>
std::size_t Downward(const std::uint8_t* bytes, std::size_t n, std::size_t low, std::size_t high,
                     const VectorLane& low_lane, const VectorLane& high_lane, const Check& ends,
                     Tally& tally, std::size_t& counted) {
  // Going down, `low` is the larger distance below a position.
  const auto lo = -static_cast<std::ptrdiff_t>(low);
  const auto hi = -static_cast<std::ptrdiff_t>(high);
  std::size_t top = n;  // positions below top are still to look at
  Bytes16 counters{};
  int rounds = 0;
  for (; top >= low + 4 * kWidth; top -= 4 * kWidth) {
    const std::size_t base = top - 4 * kWidth;
    Bytes16 returns{};
    if (Any(Round<kExtra, kTwo, kCount>(bytes + base, lo, hi, low_lane, high_lane, returns))) {
      for (std::size_t b = 4; b-- > 0;) {
        const std::size_t at = base + b * kWidth;
        const Bytes16 hit = Hits<kExtra, kTwo>(bytes + at, lo, hi, low_lane, high_lane);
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
  for (; top >= low + kWidth; top -= kWidth) {
    const Bytes16 hit = Hits<kExtra, kTwo>(bytes + top - kWidth, lo, hi, low_lane, high_lane);
    if (!Any(hit)) continue;
    const std::size_t found = LastChecked(hit, top - kWidth, ends);
    if (found != kNone) return found;
  }
  // Near the start a lane byte lies below 0.
  for (; top > 0; --top) {
    if (ends(top - 1)) return top - 1;
  }
  return kNone;
}

// Calls `run` with the loop's template arguments as constants.
template <typename Run>
auto Dispatch(bool extra, bool two, int count, const Run& run) {
  auto with_count = [&](auto e, auto t) {
    using None = std::integral_constant<int, kNoCount>;
    using Plain = std::integral_constant<int, kCountPlain>;
    using Stripped = std::integral_constant<int, kCountStripped>;
    using PlainFeeds = std::integral_constant<int, kCountPlainFeeds>;
    using StrippedFeeds = std::integral_constant<int, kCountStrippedFeeds>;
    return count == kNoCount           ? run(e, t, None{})
           : count == kCountPlain      ? run(e, t, Plain{})
           : count == kCountStripped   ? run(e, t, Stripped{})
           : count == kCountPlainFeeds ? run(e, t, PlainFeeds{})
                                       : run(e, t, StrippedFeeds{});
  };
  auto with_two = [&](auto e) {
    return two ? with_count(e, std::true_type{}) : with_count(e, std::false_type{});
  };
  return extra ? with_two(std::true_type{}) : with_two(std::false_type{});
}

// The lane for pattern offset k, and how common the bytes it must let
// through are (the commonest of them; above every byte's for a lane that
// lets everything through).
MatchFinder::Lane LaneFor(const SearchPattern& pattern, int k, int& commonness) {
  MatchFinder::Lane lane;
  lane.offset = k;
  const std::uint8_t byte = pattern.At(k);
  const bool capital = byte >= 'A' && byte <= 'Z';
  lane.keep = static_cast<std::uint8_t>(pattern.Mask() & ~(pattern.IgnoresCase() && capital ? 0x20 : 0));
  lane.target = static_cast<std::uint8_t>(byte & lane.keep);
  std::vector<std::uint8_t> extra;  // matching bytes the AND test misses
  commonness = 0;
  for (int c = 0; c < 256; ++c) {
    const auto raw = static_cast<std::uint8_t>(c);
    if (!pattern.Matches(raw, k)) continue;
    commonness = std::max(commonness, ByteCommonness(raw));
    if ((raw & lane.keep) != lane.target) extra.push_back(raw);
  }
  if (extra.empty()) return lane;
  lane.has_extra = true;
  if (extra.size() <= 2) {
    lane.extra[0] = extra.front();
    lane.extra[1] = extra.back();
  } else if (std::all_of(extra.begin(), extra.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    lane.extra[0] = lane.extra[1] = extra.front();
    lane.any_high = true;
  } else {
    lane.keep = lane.target = 0;  // every byte passes
    commonness = 256;
  }
  return lane;
}

}  // namespace

MatchFinder::MatchFinder(const SearchPattern& pattern, std::uint8_t line_end)
    : pattern_(pattern), length_(pattern.Length()), line_end_(line_end) {
  std::vector<int> commonness(static_cast<std::size_t>(length_));
  for (int k = 0; k < length_; ++k) {
    lanes_.push_back(LaneFor(pattern, k, commonness[static_cast<std::size_t>(k)]));
  }
  auto rarer = [&](int a, int b, int other) {
    const int ca = commonness[static_cast<std::size_t>(a)];
    const int cb = commonness[static_cast<std::size_t>(b)];
    if (ca != cb) return ca < cb;
    // Between equals, a byte unlike the other lane's tells more.
    return other >= 0 && pattern.At(a) != pattern.At(other) && pattern.At(b) == pattern.At(other);
  };
  int first = 0;
  for (int k = 1; k < length_; ++k) {
    if (rarer(k, first, -1)) first = k;
  }
  int second = first;
  for (int k = 0; k < length_; ++k) {
    if (k != first && (second == first || rarer(k, second, first))) second = k;
  }
  rarest_ = first;
  forward_.low = lanes_[static_cast<std::size_t>(std::min(first, second))];
  forward_.high = lanes_[static_cast<std::size_t>(std::max(first, second))];
  backward_.low = forward_.low;
  backward_.high = forward_.high;
}

int MatchFinder::StartFails(const std::uint8_t* bytes, std::size_t i, std::size_t n,
                            BytesAfter after) const {
  for (int j = 0; j < length_; ++j) {
    const std::size_t at = i + static_cast<std::size_t>(j);
    if (at >= n + after.n) return -1;  // the rest lies beyond what is at hand
    const std::uint8_t byte = at < n ? bytes[at] : after.bytes[at - n];
    if (!pattern_.Matches(byte, j)) return j;
  }
  return -1;
}

int MatchFinder::EndFails(const std::uint8_t* bytes, std::size_t i) const {
  for (int j = 0; j < length_; ++j) {
    if (static_cast<std::size_t>(j) > i) return -1;  // the rest lies in the previous page
    const int k = length_ - 1 - j;
    if (!pattern_.Matches(bytes[i - static_cast<std::size_t>(j)], k)) return k;
  }
  return -1;
}

int MatchFinder::CountKind(const Passed* passed) const {
  if (passed == nullptr) return kNoCount;
  const bool plain = pattern_.Mask() == 0xFF;
  if (line_end_ == 10) return plain ? kCountPlainFeeds : kCountStrippedFeeds;
  return plain ? kCountPlain : kCountStripped;
}

void MatchFinder::Learn(Probe& probe, int failed) {
  if (failed <= kFailuresBeforeSwitch || probe.switches == kSwitches || length_ < 2) return;
  ++probe.switches;
  const auto most = std::max_element(probe.failed_at.begin(), probe.failed_at.begin() + length_);
  const auto worst = static_cast<int>(most - probe.failed_at.begin());
  probe.failed_at.fill(0);
  // The failing byte joins the byte learnt the time before (at first, the
  // table's rarest): each lane then rules out what the other let through.
  const int keep = probe.learnt >= 0 ? probe.learnt : rarest_;
  probe.learnt = worst;
  if (keep == worst) return;
  probe.low = lanes_[static_cast<std::size_t>(std::min(keep, worst))];
  probe.high = lanes_[static_cast<std::size_t>(std::max(keep, worst))];
}

std::size_t MatchFinder::FindStart(const std::uint8_t* bytes, std::size_t n, Passed* passed,
                                   BytesAfter after) {
  Probe& probe = forward_;
  const VectorLane low = Vector(probe.low);
  const VectorLane high = Vector(probe.high);
  int failed = 0;
  const auto starts = [&](std::size_t i) {
    // The lanes' own bytes first (the vector test lets through more, and
    // the positions near the end come here untested): only a position
    // they pass is a candidate.
    for (const Lane* lane : {&probe.low, &probe.high}) {
      const std::size_t at = i + static_cast<std::size_t>(lane->offset);
      if (at < n && !pattern_.Matches(bytes[at], lane->offset)) return false;
    }
    const int at = StartFails(bytes, i, n, after);
    if (at < 0) return true;
    ++failed;
    ++probe.failed_at[static_cast<std::size_t>(at)];
    return false;
  };
  const auto lo = static_cast<std::size_t>(probe.low.offset);
  const auto hi = static_cast<std::size_t>(probe.high.offset);
  Tally tally;
  std::size_t counted = 0;
  const std::size_t found = Dispatch(
      probe.low.has_extra || probe.high.has_extra, lo != hi, CountKind(passed),
      [&](auto extra, auto two, auto count) {
        return Upward<extra(), two(), count()>(bytes, n, lo, hi, low, high, starts, tally,
                                               counted);
      });
  if (passed != nullptr) *passed = {tally.total, counted};
  Learn(probe, failed);
  return found;
}

std::ptrdiff_t MatchFinder::FindEnd(const std::uint8_t* bytes, std::size_t n, Passed* passed) {
  Probe& probe = backward_;
  const VectorLane low = Vector(probe.low);
  const VectorLane high = Vector(probe.high);
  int failed = 0;
  const auto ends = [&](std::size_t i) {
    for (const Lane* lane : {&probe.low, &probe.high}) {
      const auto below = static_cast<std::size_t>(length_ - 1 - lane->offset);
      if (i >= below && !pattern_.Matches(bytes[i - below], lane->offset)) return false;
    }
    const int at = EndFails(bytes, i);
    if (at < 0) return true;
    ++failed;
    ++probe.failed_at[static_cast<std::size_t>(at)];
    return false;
  };
  // Distances below the pattern's last byte: the low offset is the farther.
  const auto far = static_cast<std::size_t>(length_ - 1 - probe.low.offset);
  const auto near = static_cast<std::size_t>(length_ - 1 - probe.high.offset);
  Tally tally;
  std::size_t counted = n;
  const std::size_t found = Dispatch(
      probe.low.has_extra || probe.high.has_extra, far != near, CountKind(passed),
      [&](auto extra, auto two, auto count) {
        return Downward<extra(), two(), count()>(bytes, n, far, near, low, high, ends, tally,
                                                 counted);
      });
  if (passed != nullptr) *passed = {tally.total, counted};
  Learn(probe, failed);
  return found == kNone ? -1 : static_cast<std::ptrdiff_t>(found);
}

}  // namespace fvx
