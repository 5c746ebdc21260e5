// "Line number: " and the jump to the line typed.
//
// A bad answer is reported and the question comes back holding what was
// typed, so the user corrects it rather than typing it again. The answer is
// a line (text display) or a row (hex display): GoToLine counts in whichever
// the window shows.
#include "browser/goto_line.h"

#include <limits>
#include <string>

#include "browser/browser_state.h"

namespace fvx {

namespace {

// Room for the highest line number, 2147483647.
constexpr int kAnswerLength = 10;
constexpr std::int32_t kHighestLine = std::numeric_limits<LineNumber>::max();

int DigitValue(char ch, bool hex) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (!hex) return -1;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return std::nullopt;  // no digit at all
  std::int64_t value = 0;
  const std::int64_t base = hex ? 16 : 10;
  // Decimal reaches 2^31 only as the magnitude of the lowest number; hex
  // takes any 32 bits.
  const std::int64_t limit = hex ? 0xFFFFFFFFLL : std::int64_t{1} << 31;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  if (hex) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void Browser::AskLineNumber() {
  std::string answer = std::to_string(st_->f.top_line);
  for (;;) {
    if (!AskString(prompt_id::kLineNumber, "Line number: ", false, true, kAnswerLength,
                   answer) ||
        answer.empty()) {
      return;
    }
    std::string_view typed = answer;
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    const std::optional<std::int32_t> number = ReadInteger(typed);
    if (number && *number >= 1 && *number <= kHighestLine) {
      if (*number != st_->f.top_line) GoToLine(*number);
      return;
    }
    ReportError(status::kInvalidNumber);
  }
}

}  // namespace fvx
