#include "browser/search_pattern.h"

#include "dos/dos.h"

namespace fvx {

SearchPattern::SearchPattern(std::string_view text, bool ignore_case, std::uint8_t mask)
    : bytes_(ignore_case ? UpcaseString(std::string(text)) : std::string(text)),
      ignore_case_(ignore_case),
      mask_(mask) {
  for (int c = 0; c < 256; ++c) {
    const auto masked = static_cast<std::uint8_t>(c & mask);
    fold_[static_cast<std::size_t>(c)] = ignore_case ? UpcaseChar(masked) : masked;
  }
}

bool SearchPattern::HighByteMatches(int k) const {
  for (int c = 128; c < 256; ++c) {
    if (Matches(static_cast<std::uint8_t>(c), k)) return true;
  }
  return false;
}

}  // namespace fvx
