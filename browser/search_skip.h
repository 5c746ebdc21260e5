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
// same results as comparing every byte. Backward it is the same with the
// last two pattern bytes.
//
// The pairs are found 16 bytes at a time with the compiler's vector types:
// a test that is exact for bytes below 128 and lets through every byte of
// 128 and up when some such byte can match the pattern byte; each block
// that shows a candidate is then checked byte by byte with the pattern's
// own table, so the result is exact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "browser/search_pattern.h"

namespace fvx {

class MatchFinder {
 public:
  explicit MatchFinder(const SearchPattern& pattern);

  // The first index i in [0, n) where byte i matches the pattern's first
  // byte and byte i + 1 its second, or i = n - 1 matches the first (the
  // pair may go on in the next page); for a one-byte pattern, the first
  // index whose byte matches. n when there is none.
  std::size_t FindStart(const std::uint8_t* bytes, std::size_t n) const;

  // The last index i in [0, n) where byte i matches the pattern's last byte
  // and byte i - 1 the one before it, or i = 0 matches the last (the pair
  // may go on in the previous page); for a one-byte pattern, the last index
  // whose byte matches. -1 when there is none.
  std::ptrdiff_t FindEnd(const std::uint8_t* bytes, std::size_t n) const;

  // The vector form of "this byte can match pattern byte k".
  struct Lane {
    std::uint8_t target = 0;
    std::uint8_t case_bit = 0;  // 0x20 for a capital letter when case is ignored
    bool high = false;          // bytes of 128 and up may match
  };

 private:
  bool StartsAt(const std::uint8_t* bytes, std::size_t i, std::size_t n) const;
  bool EndsAt(const std::uint8_t* bytes, std::size_t i) const;

  const SearchPattern& pattern_;
  int length_;
  Lane first_, second_, last_, before_last_;
};

}  // namespace fvx
