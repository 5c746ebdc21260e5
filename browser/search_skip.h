// The search's fast path: where, in a run of page bytes, an occurrence of
// the pattern can next begin (forward) or end (backward).
//
// While no partial match is open, the scan can jump to the first place
// where the whole pattern matches, as far as the bytes looked at go (a
// match that runs past them is a candidate too, and the scan follows it
// into the next page byte by byte). Nothing before that place can begin an
// occurrence, so the jump loses none.
//
// Candidates are found 16 positions at a time with the compiler's vector
// types, testing the two pattern bytes that are rarest by a fixed table of
// byte frequencies (byte_frequency.h), each at its own offset in the
// pattern: a pattern that starts with common bytes ("2024-03-15T99" in a
// log, a phrase of common words with a rare tail) then stops the scan only
// where its rare bytes line up. The test lets through every byte that can
// match (with case ignored and bit 7 stripped, the byte's other forms as
// well) and maybe a few more; each candidate is then checked against the
// whole pattern with the pattern's own table, so the result is exact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "browser/search_pattern.h"

namespace fvx {

class MatchFinder {
 public:
  explicit MatchFinder(const SearchPattern& pattern);

  // The line ends (carriage returns, masked) a search counted among the
  // bytes it passed, so that the scan need not go over them again: `count`
  // of them in the part of the passed bytes that `bound` marks.
  struct Passed {
    std::size_t count = 0;
    std::size_t bound = 0;  // FindStart: counted [0, bound); FindEnd: [bound, n)
  };

  // The first i in [0, n) at which every pattern byte that lies below n
  // matches (P[j] against bytes[i + j]); n when there is none. With
  // `passed`, the line ends of bytes[0, passed->bound) are counted on the
  // way, bound <= the result.
  std::size_t FindStart(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr) const;

  // The last i in [0, n) at which every pattern byte that lies at 0 or
  // above matches, the pattern ending at i (P[m - 1 - j] against
  // bytes[i - j]); -1 when there is none. With `passed`, the line ends of
  // bytes[passed->bound, n) are counted, bound > the result.
  std::ptrdiff_t FindEnd(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr) const;

  // The pattern offsets the candidates are tested at, the lower first
  // (equal for a one-byte pattern).
  int LowOffset() const { return low_.offset; }
  int HighOffset() const { return high_.offset; }

  // A vector test for one pattern offset: bytes whose (b & keep) equals
  // `target`, or that equal one of `extra`, or, with `any_high`, that are
  // 128 or above.
  struct Lane {
    int offset = 0;
    std::uint8_t keep = 0xFF;
    std::uint8_t target = 0;
    std::uint8_t extra[2] = {0, 0};
    bool has_extra = false;
    bool any_high = false;
  };

 private:
  bool StartsAt(const std::uint8_t* bytes, std::size_t i, std::size_t n) const;
  bool EndsAt(const std::uint8_t* bytes, std::size_t i) const;
  int CountKind(const Passed* passed) const;

  const SearchPattern& pattern_;
  int length_;
  Lane low_, high_;
};

}  // namespace fvx
