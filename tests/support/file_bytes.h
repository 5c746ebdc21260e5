// The whole content of a file as a string of bytes, for tests that compare
// what the program put on disk with what they expect.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fvx::test {

// Every byte of the file at `path`; empty when it cannot be read (tests
// that must tell a missing file from an empty one check for it first).
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fvx::test
