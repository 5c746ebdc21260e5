// The byte order of many short names, found without sorting the strings.
//
// A directory of 100,000 names is sorted twice when it is read: by host
// name and by 8.3 name. Sorting the strings themselves moves 32-byte
// objects and compares through memcmp calls. Here each name is reduced to
// its first 16 bytes, read big-endian into two integers (zero padding sorts
// before every byte a name can hold, so a shorter name comes first as it
// does in byte order), and only positions and keys are sorted; two names
// with the same 16 bytes are compared whole. A list already in order, as
// names that need no alias often are in 8.3 order, costs one pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fvx {

// The positions 0..count-1 ordered by `name_of(i)` (a string_view-able
// name, by reference or by value), ties kept in position order.
template <class NameOf>
std::vector<std::uint32_t> ByteOrder(std::size_t count, const NameOf& name_of) {
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  bool sorted = true;
  for (std::size_t i = 1; i < count && sorted; ++i) {
    sorted = std::string_view(name_of(i - 1)) <= std::string_view(name_of(i));
  }
  if (sorted) return order;

  struct Key {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
  };
  const auto load = [](std::string_view text, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
      word = word << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return word;
  };
  std::vector<Key> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& held = name_of(i);  // a name given by value lives to the end of the pass
    const std::string_view name(held);
    keys[i] = {load(name, 0), load(name, 8), static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [&name_of](const Key& a, const Key& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    const int whole = std::string_view(name_of(a.index)).compare(std::string_view(name_of(b.index)));
    return whole != 0 ? whole < 0 : a.index < b.index;
  });
  for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].index;
  return order;
}

}  // namespace fvx
