// Settings that cannot be used, told before the terminal is taken.
//
// The environment settings are read when the program starts, by the
// shell's table of settings. A value that cannot be used is not quietly
// replaced by a default: the table adds one line, naming the setting, to a
// SettingReport; the start-up prints the lines on standard error while the
// terminal is still the user's, and does not start when any of them
// refuses. The table's check and the code that later takes a setting share
// one parser (FVX_HEAP's is here), so the two cannot disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fvx {

class SettingReport {
 public:
  // A value the program cannot start with: `why` follows "NAME=VALUE
  // cannot be used: ".
  void Refuse(std::string_view name, std::string_view value, std::string_view why);
  // A value (or part of one) the program leaves out and starts without.
  void Note(std::string line);

  bool Refused() const { return refused_; }
  // The lines for standard error, each beginning "fvx: ".
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  bool refused_ = false;
};

// A value as it can be shown on one line: printable ASCII as it is, other
// bytes as \xNN.
std::string ShownValue(std::string_view value);

// FVX_HEAP: a number of bytes, or of kilobytes or megabytes with a K or M
// suffix; nothing when it is not one, is 0, or does not fit in 64 bits
// (`too_large` then tells the last apart).
std::optional<std::int64_t> ParseHeapSetting(std::string_view text, bool* too_large = nullptr);

}  // namespace fvx
