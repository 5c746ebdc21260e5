// Standard input read from a file for the length of a scope; afterwards
// from /dev/null (the tests read no standard input of their own).
#pragma once

#include <cstdio>
#include <string>

namespace fvx::test {

class ScopedStdin {
 public:
  explicit ScopedStdin(const std::string& path) {
    ok_ = std::freopen(path.c_str(), "r", stdin) != nullptr;
  }
  ~ScopedStdin() { (void)std::freopen("/dev/null", "r", stdin); }
  ScopedStdin(const ScopedStdin&) = delete;
  ScopedStdin& operator=(const ScopedStdin&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace fvx::test
