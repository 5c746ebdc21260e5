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

// Room for 18 digits: every line number a file the host can hold reaches.
constexpr int kAnswerLength = 18;
constexpr LineNumber kHighestLine = std::numeric_limits<LineNumber>::max();

int DigitValue(char ch, bool hex) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (!hex) return -1;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::int64_t> ReadInteger(std::string_view text) {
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
  // The magnitude, unsigned: decimal reaches 2^63 only as the magnitude of
  // the lowest number; hex takes any 64 bits.
  std::uint64_t value = 0;
  const std::uint64_t base = hex ? 16 : 10;
  const std::uint64_t limit = hex ? std::numeric_limits<std::uint64_t>::max()
                                  : std::uint64_t{1} << 63;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) return std::nullopt;
    const auto d = static_cast<std::uint64_t>(digit);
    if (value > (limit - d) / base) return std::nullopt;
    value = value * base + d;
  }
  if (!hex && !negative && value == limit) return std::nullopt;
  // Two's complement: sixteen hex digits wrap to a negative number, as the
  // run-time gives them, and negation is taken modulo 2^64 likewise.
  if (negative) value = ~value + 1;
  return static_cast<std::int64_t>(value);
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
    const std::optional<std::int64_t> number = ReadInteger(typed);
    if (number && *number >= 1 && *number <= kHighestLine) {
      if (*number != st_->f.top_line) GoToLine(*number);
      return;
    }
    ReportError(status::kInvalidNumber);
  }
}

}  // namespace fvx
