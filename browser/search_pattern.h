// What a search compares: the pattern bytes and the way a scanned byte is
// turned into something comparable with them.
//
// A scanned byte is masked with CharMask and, when case is ignored, passed
// through UpcaseChar; the pattern is the search text, upper-cased with
// UpcaseString when case is ignored, and is not masked. So with bit 7
// stripped 'A' also matches 0xC1, while a pattern byte of 128 or more can
// then match nothing. Both steps are folded into one 256-entry table, so
// the comparison of a byte costs one load.
//
// In UTF-8 text only the ASCII letters fold: the bytes of other characters
// are no code page 437 letters, and folding them would change what they
// spell.
//
// The scans find every occurrence in one pass without going back over a
// byte: when a partial match fails, they go on with the longest end of the
// bytes matched so far that is itself a start of the pattern (Border, the
// failure table of the classic linear matcher), and compare the failing
// byte again. Backward the same holds for the pattern read from its end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fvx {

class SearchPattern {
 public:
  static constexpr int kMaxLength = 30;

  // Pre: 1 <= text.size() <= kMaxLength.
  SearchPattern(std::string_view text, bool ignore_case, std::uint8_t mask,
                bool fold_ascii_only = false);

  int Length() const { return static_cast<int>(bytes_.size()); }
  // Pattern byte k, from 0.
  std::uint8_t At(int k) const {
    return static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(k)]);
  }
  // The scanned byte as it is compared.
  std::uint8_t Fold(std::uint8_t raw) const { return fold_[raw]; }
  bool Matches(std::uint8_t raw, int k) const { return fold_[raw] == At(k); }

  // With the first k bytes matched (0 < k <= Length()), how many of them
  // still count when the next byte fails: the longest proper end of
  // P[0, k) that is also a start of the pattern.
  int Border(int k) const { return border_[static_cast<std::size_t>(k)]; }
  // The same for the last k bytes, matched backward: the longest proper
  // start of P[m - k, m) that is also an end of the pattern.
  int BackBorder(int k) const { return back_border_[static_cast<std::size_t>(k)]; }

  bool IgnoresCase() const { return ignore_case_; }
  std::uint8_t Mask() const { return mask_; }

 private:
  std::string bytes_;
  bool ignore_case_;
  std::uint8_t mask_;
  std::array<std::uint8_t, 256> fold_{};
  std::array<int, kMaxLength + 1> border_{};
  std::array<int, kMaxLength + 1> back_border_{};
};

}  // namespace fvx
