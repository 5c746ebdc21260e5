// Settings that cannot be used; see setting_report.h.
#include "dos/setting_report.h"

#include <charconv>
#include <limits>

namespace fvx {

namespace {

// Collects lines about settings and reads a heap size given as text. Refuse passes the value
// through ShownValue before storing its line, so a control byte in the value comes out as
// printable text; ParseHeapSetting keeps no state and answers through its result and flag.
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void SettingReport::Refuse(std::string_view name, std::string_view value, std::string_view why) {
  lines_.push_back("fvx: " + std::string(name) + "=" + ShownValue(value) +
                   " cannot be used: " + std::string(why));
  refused_ = true;
}

void SettingReport::Note(std::string line) { lines_.push_back(std::move(line)); }

std::string ShownValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    // Unsigned, so bytes from 0x80 up fail the range test and index the digits correctly.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 15]);
    }
  }
  return out;
}

std::optional<std::int64_t> ParseHeapSetting(std::string_view text, bool* too_large) {
  if (too_large != nullptr) *too_large = false;
  std::int64_t scale = 1;
  if (!text.empty()) {
    const char last = text.back();
    if (last == 'k' || last == 'K') scale = 1024;
    if (last == 'm' || last == 'M') scale = 1024 * 1024;
    // "2K" leaves "2" and gives 2048; a lone "K" leaves nothing and is refused below.
    if (scale != 1) text.remove_suffix(1);
  }
  // Digits only: no sign, no blanks, no base prefix.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Dividing the limit avoids overflowing the product: with K, 9007199254740991 passes and
  // 9007199254740992 is too large.
  const bool overflow =
      error == std::errc::result_out_of_range ||
      (error == std::errc() && value > std::numeric_limits<std::int64_t>::max() / scale);
  if (overflow) {
    if (too_large != nullptr) *too_large = true;
    return std::nullopt;
  }
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value * scale;
}

}  // namespace fvx
