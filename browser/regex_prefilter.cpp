#include "browser/regex_prefilter.h"

#include <algorithm>
#include <cctype>

#include "browser/byte_frequency.h"

namespace fvx {

namespace {

bool IsMeta(char ch) {
  return std::string_view("\\^$.[]()*+?{}|").find(ch) != std::string_view::npos;
}
bool IsQuantifier(char ch) { return ch == '*' || ch == '+' || ch == '?' || ch == '{'; }
bool IsAsciiLetter(std::uint8_t byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; }

// A lone byte at most this common by the frequency table is looked for.
constexpr int kRareEnough = 190;
// A run of this many bytes is looked for whatever they are.
constexpr std::size_t kLongEnough = 3;

}  // namespace

std::string LiteralPrefix(std::string_view text, bool caseless, bool utf8) {
  if (text.find('|') != std::string_view::npos) return {};
  std::string run;
  std::size_t i = 0;
  while (i < text.size() && run.size() < static_cast<std::size_t>(SearchPattern::kMaxLength)) {
    char ch = text[i];
    std::size_t width = 1;
    if (ch == '\\') {
      // An escaped punctuation mark is itself; any other escape is a class,
      // an assertion or a code, and ends the run.
      if (i + 1 >= text.size()) break;
      ch = text[i + 1];
      if (static_cast<std::uint8_t>(ch) >= 0x80 || std::isalnum(static_cast<unsigned char>(ch))) {
        break;
      }
      width = 2;
    } else if (IsMeta(ch)) {
      break;
    }
    const auto byte = static_cast<std::uint8_t>(ch);
    if (caseless && byte >= 0x80) break;
    if (caseless && utf8 && ((byte | 0x20) == 'k' || (byte | 0x20) == 's')) break;
    if (i + width < text.size() && IsQuantifier(text[i + width])) break;
    // A byte of a UTF-8 character goes with the rest of it, or not at all
    // (a quantifier after the character applies to all of it).
    if (utf8 && byte >= 0xC0) {
      std::size_t end = i + 1;
      while (end < text.size() && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
      if (end < text.size() && IsQuantifier(text[end])) break;
      if (run.size() + (end - i) > static_cast<std::size_t>(SearchPattern::kMaxLength)) break;
      run.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    run.push_back(ch);
    i += width;
  }
  return run;
}

std::optional<SearchPattern> ChoosePrefilter(std::string_view text, const RegexPattern& pattern,
                                             std::uint8_t mask) {
  const bool utf8 = pattern.Utf8();
  const std::string prefix = LiteralPrefix(text, pattern.Caseless(), utf8);
  auto rarest = [](std::string_view bytes) {
    int least = 256;
    for (const char ch : bytes) least = std::min(least, ByteCommonness(static_cast<std::uint8_t>(ch)));
    return least;
  };
  if (prefix.size() >= kLongEnough || (!prefix.empty() && rarest(prefix) <= kRareEnough)) {
    return SearchPattern(prefix, pattern.Caseless(), mask, utf8);
  }
  // A code unit PCRE2 reports: a letter stands for both its cases, since
  // the pattern may ignore case in a part of it ("(?i)").
  std::optional<std::uint8_t> best;
  for (const std::optional<std::uint8_t> unit : {pattern.RequiredUnit(), pattern.FirstUnit()}) {
    if (unit && (!best || ByteCommonness(*unit) < ByteCommonness(*best))) best = unit;
  }
  if (best && ByteCommonness(*best) <= kRareEnough) {
    return SearchPattern(std::string(1, static_cast<char>(*best)), IsAsciiLetter(*best), mask, true);
  }
  if (!prefix.empty() && rarest(prefix) <= kRareEnough) {
    return SearchPattern(prefix, pattern.Caseless(), mask, utf8);
  }
  return std::nullopt;
}

}  // namespace fvx
