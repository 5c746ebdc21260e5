// Colour sets for the toolkit's tests: the program's pick-list and browse
// colours, written as the program writes them (colour/mono pairs), so the
// tests see the attributes the real windows get.
#pragma once

#include <sstream>
#include <string>

#include "toolkit/types.h"

namespace fvx::test {

inline ColorSet ParseColorSet(const std::string& pairs) {
  ColorSet set{};
  std::istringstream in(pairs);
  std::string pair;
  for (std::size_t i = 0; i < set.size() && in >> pair; ++i) {
    set[i].color = static_cast<Attr>(std::stoi(pair.substr(0, 2), nullptr, 16));
    set[i].mono = static_cast<Attr>(std::stoi(pair.substr(3, 2), nullptr, 16));
  }
  return set;
}

inline ColorSet PickColorsForTest() {
  return ParseColorSet(
      "1F/07 1C/0F 1F/07 1F/0F 20/07 5F/70 1F/0F 1F/0F 07/07 1E/07 1E/07 "
      "07/07 1E/07 1E/07 70/07 70/70 4F/70 0F/0F 70/70 07/07 5F/70 17/07 "
      "4F/70 1E/0F 2F/70 1F/0F 1F/0F 1B/70 1E/09 5F/70 4F/70");
}

inline ColorSet BrowseColorsForTest() {
  return ParseColorSet(
      "07/07 1C/0F 1F/07 70/0F 07/07 0E/0E 1E/70 1E/70 5E/07 1E/70 1F/70 "
      "5F/70 1F/07 1F/07 70/07 5F/0F 4F/70 0F/0F 70/70 07/07 2F/70 17/07 "
      "1F/0F 1F/0F 2F/70 1F/0F 1F/0F 1B/70 1E/09 5F/70 4F/70");
}

}  // namespace fvx::test
