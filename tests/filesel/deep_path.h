// DOS paths of an exact length, for the tests of long paths: eight-letter
// directory names below "C:\", the last name as long as the rest leaves
// room for (with an extension beyond eight characters).
//
//   DeepPath(20).Dos() == "C:\LEVEL001\ZZZZZZZZ"
//   DeepPath(20).Host() == "LEVEL001/ZZZZZZZZ"    (below the drive's root)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fvx::test {

struct DeepPath {
  explicit DeepPath(std::size_t length) {
    std::size_t rest = length - 3;   // after "C:\"
    while (rest > 12) {
      std::string level = std::to_string(names.size() + 1);
      names.push_back("LEVEL" + std::string(3 - level.size(), '0') + level);
      rest -= 9;   // the name and its backslash
    }
    if (rest <= 8) {
      names.push_back(std::string(rest, 'Z'));
    } else if (rest == 9) {
      names.push_back("ZZZZZZZ.Z");
    } else {
      names.push_back("ZZZZZZZZ." + std::string(rest - 9, 'Z'));
    }
  }
  // The path, and the path of the directory holding its last name.
  std::string Dos() const { return Join("C:\\", '\\', names.size()); }
  std::string DosParent() const { return Join("C:\\", '\\', names.size() - 1); }
  std::string Host() const { return Join("", '/', names.size()); }
  std::string HostParent() const { return Join("", '/', names.size() - 1); }
  const std::string& Last() const { return names.back(); }

  std::vector<std::string> names;

 private:
  std::string Join(std::string text, char separator, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text += separator;
      text += names[i];
    }
    return text;
  }
};

}  // namespace fvx::test
