// The ranking behind ByteCommonness, as data: byte values from the most
// common down. Bytes not listed (most control bytes and the bytes of 128
// and up other than 0xFF) are the rarest, all alike.
#include "browser/byte_frequency.h"

#include <array>
#include <string_view>

namespace fvx {

namespace {

using namespace std::string_view_literals;

// Most common first: NUL and blank (padding in binaries, spacing in text),
// the small letters by their frequency in English prose and code, line
// ends and common punctuation, the digits (0, 1 and 2 lead, as in dates,
// sizes and counts), capitals (those that start words and identifiers
// first), then the rarer punctuation, the rarest capitals and 0xFF (the
// fill byte of erased and padded data).
constexpr std::string_view kByCommonness =
    "\x00 etaoinsrhldcumfpgwybv,.\n\r\x01-0k12\"_=:'/TSA3ICE5x4()NRO9;LD"
    "8MP76\tBHFjqzGWUY*>KV<#[]{}$&+!?|%@\\^~`XJQZ\xFF"sv;

constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  const auto listed = kByCommonness.size();
  for (std::size_t i = 0; i < listed; ++i) {
    table[static_cast<std::uint8_t>(kByCommonness[i])] = static_cast<std::uint8_t>(255 - i);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

static_assert(kTable[' '] > kTable['e'] && kTable['e'] > kTable['q'] && kTable['q'] > kTable[0x9A],
              "blanks are commoner than letters, letters than most high bytes");

}  // namespace

int ByteCommonness(std::uint8_t byte) { return kTable[byte]; }

}  // namespace fvx
