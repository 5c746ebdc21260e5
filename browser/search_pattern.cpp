#include "browser/search_pattern.h"

#include "dos/dos.h"

namespace fvx {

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
}

bool SearchPattern::HighByteMatches(int k) const {
  for (int c = 128; c < 256; ++c) {
    if (Matches(static_cast<std::uint8_t>(c), k)) return true;
  }
  return false;
}

}  // namespace fvx
