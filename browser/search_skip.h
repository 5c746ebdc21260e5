// The search's fast path: where, in a run of page bytes, the single-pass
// comparison can next get anywhere.
//
// While no partial match is open, the scan compares each byte with the
// pattern's first byte (backward: its last). A byte that matches opens a
// partial match; when the next byte fails it, the comparison restarts at
// that failing byte as if nothing had been open. So from a point with no
// partial match, the scan gets past its second pattern byte only at the
// next pair "first byte, second byte", and everything before that pair is
// passed with no match open. (A partial match open on reaching the pair
// began just before it, at a byte matching the first pattern byte: if the
// first two pattern bytes differ, the pair's first byte fails it and the
// comparison restarts right there; if they are equal, that earlier byte
// began a pair itself, which would have been found first.) The scan may
// therefore jump to the pair and compare byte by byte from there, with the
// same results as comparing every byte.
//
// The same holds for a longer start of the pattern, up to and including
// the first later byte equal to the first one (the whole pattern when there
// is none). Say the pattern's first byte next equals its byte r, and the
// jump goes to the first place i where the first L = min(r + 1, length)
// pattern bytes occur (or where their beginning fills the rest of the page
// bytes looked at; the argument is the same). Bytes before i begin no such
// start, so no match is reported before i. At i the byte equals the first
// pattern byte; a partial match open there with byte k due either fails
// (its byte k differs from the first), and the comparison restarts at i,
// or has k >= r, and then it began at i - k with k + 1 >= L bytes matched,
// byte i among them: a start of length L before i, which contradicts the
// choice of i. Either way, after byte i the scan is where the jump puts
// it. So "abcda" is tested whole, "abab" by "aba", and "aab" only by
// pairs. Backward the same holds with the last pattern byte and the ones
// before it.
//
// Candidates are found 16 bytes at a time with the compiler's vector types,
// testing two pattern bytes at their distance (the first and the second,
// or the first and the last of the longer start): a test that is exact for
// bytes below 128 and lets through every byte of 128 and up when some such
// byte can match the pattern byte. Each block that shows a candidate is then checked byte by
// byte with the pattern's own table, so the result is exact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "browser/search_pattern.h"

namespace fvx {

// How the fast path looks for candidates: by pairs, by the longer start
// where there is one, or by pairs until they turn out to be common in the
// file (more than a few that lead nowhere in one run of page bytes) and by
// the longer start from then on. Checking pairs is the cheaper test while
// pairs are rare; the longer start keeps a common pair from making the
// scan go byte by byte.
enum class SkipMode { kAdaptive, kPairs, kWhole };

class MatchFinder {
 public:
  // `line_end` is the masked byte that ends a line in the file (13 or 10).
  MatchFinder(const SearchPattern& pattern, SkipMode mode = SkipMode::kAdaptive,
              std::uint8_t line_end = 13);

  // The line ends (bytes equal to `line_end` once masked) a search counted
  // among the bytes it passed, so that the scan need not go over them
  // again: `count` of them in the part of the passed bytes that `bound`
  // marks.
  struct Passed {
    std::size_t count = 0;
    std::size_t bound = 0;  // FindStart: counted [0, bound); FindEnd: [bound, n)
  };

  // The first index i in [0, n) from which the pattern's first bytes (its
  // first two, or the longer start as above) match those of bytes[i..n)
  // that lie below n; n when there is none. With `passed`, the line ends
  // of bytes[0, passed->bound) are counted on the way, bound <= the result.
  std::size_t FindStart(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr);

  // The last index i in [0, n) down to which the pattern's last bytes (its
  // last two, or the longer end) match those of bytes[..i] that lie at 0
  // or above; -1 when there is none. With `passed`, the line ends of
  // bytes[passed->bound, n) are counted, bound > the result.
  std::ptrdiff_t FindEnd(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr);

  // The vector form of "this byte can match pattern byte k".
  struct Lane {
    std::uint8_t target = 0;
    std::uint8_t case_bit = 0;  // 0x20 for a capital letter when case is ignored
    bool high = false;          // bytes of 128 and up may match
  };
  // How a direction looks for candidates: `check` pattern bytes from its
  // end of the pattern, tested in vectors at `near` and at `far` (the
  // pattern byte `distance` further in).
  struct Probe {
    int check = 1;
    std::size_t distance = 0;
    Lane near, far;
  };

 private:
  static constexpr int kCandidatesBeforeSwitch = 8;

  // How the vector loops count line ends for `passed`.
  int CountKind(const Passed* passed) const;
  bool StartsAt(const Probe& probe, const std::uint8_t* bytes, std::size_t i, std::size_t n) const;
  bool EndsAt(const Probe& probe, const std::uint8_t* bytes, std::size_t i) const;

  const SearchPattern& pattern_;
  int length_;
  std::uint8_t line_end_;
  // [0] by pairs, [1] by the longer start (by pairs again where that is
  // no longer).
  Probe forward_[2], backward_[2];
  bool forward_whole_ = false, backward_whole_ = false;
  bool may_switch_forward_ = false, may_switch_backward_ = false;
};

}  // namespace fvx
