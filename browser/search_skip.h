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
//
// The table can be wrong for a file: in a file of alphabet prefixes every
// line has 'j' and 'q' where "abcdefghijklmnopqrsa" has them. So the finder
// notes at which pattern byte its candidates fail, and once more than a few
// fail in one run of page bytes, it tests that byte (the one the file's
// bytes least often line up with) beside the one it learnt before (at
// first, the table's rarest).
#pragma once

#include <array>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browser/search_pattern.h"

namespace fvx {

// The bytes that follow a run in the file, when they are at hand (the next
// page, if cached), so that a candidate near the run's end is checked
// against them too.
struct BytesAfter {
  const std::uint8_t* bytes = nullptr;
  std::size_t n = 0;
};

class MatchFinder {
 public:
  // `line_end`: the masked value of the byte that ends a line (CR or LF),
  // which the searches count among the bytes they pass.
  MatchFinder(const SearchPattern& pattern, std::uint8_t line_end);

  // The line ends (their ending bytes, masked) a search counted among the
  // bytes it passed, so that the scan need not go over them again: `count`
  // of them in the part of the passed bytes that `bound` marks.
  struct Passed {
    std::size_t count = 0;
    std::size_t bound = 0;  // FindStart: counted [0, bound); FindEnd: [bound, n)
  };

  // The first i in [0, n) at which every pattern byte that lies below n
  // (or in `after`) matches (P[j] against bytes[i + j]); n when there is
  // none. With `passed`, the line ends of bytes[0, passed->bound) are
  // counted on the way, bound <= the result.
  std::size_t FindStart(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr,
                        BytesAfter after = {});

  // The last i in [0, n) at which every pattern byte that lies at 0 or
  // above matches, the pattern ending at i (P[m - 1 - j] against
  // bytes[i - j]); -1 when there is none. With `passed`, the line ends of
  // bytes[passed->bound, n) are counted, bound > the result.
  std::ptrdiff_t FindEnd(const std::uint8_t* bytes, std::size_t n, Passed* passed = nullptr);

  // The pattern offsets the candidates are tested at going forward, the
  // lower first (equal for a one-byte pattern).
  int LowOffset() const { return forward_.low.offset; }
  int HighOffset() const { return forward_.high.offset; }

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
  static constexpr int kFailuresBeforeSwitch = 8;
  static constexpr int kSwitches = 8;

  // The two lanes of one direction and what their candidates did.
  struct Probe {
    Lane low, high;
    std::array<int, SearchPattern::kMaxLength> failed_at{};
    int learnt = -1;  // the offset the last switch took in
    int switches = 0;
  };

  // The pattern offset at which bytes[i..] (going on in `after`) fails to
  // begin an occurrence, or -1 when every byte there is matches.
  int StartFails(const std::uint8_t* bytes, std::size_t i, std::size_t n, BytesAfter after) const;
  // The same for an occurrence ending at bytes[i].
  int EndFails(const std::uint8_t* bytes, std::size_t i) const;
  int CountKind(const Passed* passed) const;
  // After a run with `failed` false candidates: test the offset they failed
  // at most, beside the one learnt the time before.
  void Learn(Probe& probe, int failed);

  const SearchPattern& pattern_;
  int length_;
  std::uint8_t line_end_;
  std::vector<Lane> lanes_;  // one per pattern offset
  int rarest_ = 0;           // the offset rarest by the table
  Probe forward_, backward_;
};

}  // namespace fvx
