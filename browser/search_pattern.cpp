/*
 * Folds the pattern's bytes, tabulates the folding of all 256 scanned bytes, then derives from the
 * folded pattern one failure table for each scan direction.
 */
#include "browser/search_pattern.h"

#include "dos/dos.h"

namespace fvx {

namespace {

// The failure table of `at` (a pattern read through an index map):
// table[k] for the first k bytes.
template <typename At>
void Borders(int m, const At& at, std::array<int, SearchPattern::kMaxLength + 1>& table) {
  table[0] = 0;
  if (m >= 1) table[1] = 0;
  int b = 0;
  // On entry b equals table[k]. For 'aab', k = 1 gives table[2] = 1; at k = 2 'b' differs from
  // 'a', so b falls back to table[1] = 0 and table[3] = 0.
  for (int k = 1; k < m; ++k) {
    while (b > 0 && at(k) != at(b)) b = table[static_cast<std::size_t>(b)];
    if (at(k) == at(b)) ++b;
    table[static_cast<std::size_t>(k + 1)] = b;
  }
}

}  // namespace

SearchPattern::SearchPattern(std::string_view text, bool ignore_case, std::uint8_t mask,
                             bool fold_ascii_only)
    : bytes_(text), ignore_case_(ignore_case), mask_(mask) {
  auto fold = [&](std::uint8_t byte) {
    if (!ignore_case) return byte;
    return fold_ascii_only ? UpcaseAsciiChar(byte) : UpcaseChar(byte);
  };
  for (char& byte : bytes_) byte = static_cast<char>(fold(static_cast<std::uint8_t>(byte)));
  for (int c = 0; c < 256; ++c) {
    fold_[static_cast<std::size_t>(c)] = fold(static_cast<std::uint8_t>(c & mask));
  }
  const int m = Length();
  // Must follow the folding of bytes_: with case ignored, 'aA' has a border of 1 only once both
  // bytes are 'A'.
  Borders(m, [&](int k) { return At(k); }, border_);
  Borders(m, [&](int k) { return At(m - 1 - k); }, back_border_);
}

}  // namespace fvx
