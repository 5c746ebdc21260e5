// The byte order of names found through integer keys, against sorting the
// strings themselves.
#include "dos/name_order.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace fvx::test {
namespace {

std::vector<std::uint32_t> BySort(const std::vector<std::string>& names) {
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  return order;
}

TEST(ByteOrder, OrdersAsTheStringsSort) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"only"},
      {"a.txt", "b.txt", "c"},  // already in order
      {"b", "a", "ab", "a b", "A", "~", "_"},
      // Alike in their first 16 bytes: told apart by the rest.
      {"same sixteen byt-z", "same sixteen byt-a", "same sixteen byt", "same sixteen bytes", "same sixteen byt-a"},
      // Bytes past ASCII sort after it, as unsigned bytes.
      {"caf\xC3\xA9.txt", "cafe.txt", "\xFF", "z", "\x01"},
      // A shorter name before every longer one it begins.
      {"abcdefgh", "abcdefg", "abcdefghi", "abcdefgh\x01", "abcdefghijklmnop", "abcdefghijklmno"},
  };
  for (const auto& names : cases) {
    const auto order = ByteOrder(names.size(), [&names](std::size_t i) -> const std::string& { return names[i]; });
    EXPECT_EQ(order, BySort(names)) << (names.empty() ? "(none)" : names.front());
  }
}

}  // namespace
}  // namespace fvx::test
