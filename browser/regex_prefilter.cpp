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

namespace {

// Past the quantifier at text[i] (with its lazy or possessive mark), or i
// when there is none there.
std::size_t SkipQuantifier(std::string_view text, std::size_t i) {
  if (i >= text.size() || !IsQuantifier(text[i])) return i;
  if (text[i] == '{') {
    const std::size_t close = text.find('}', i);
    i = close == std::string_view::npos ? text.size() : close + 1;
  } else {
    ++i;
  }
  if (i < text.size() && (text[i] == '?' || text[i] == '+')) ++i;
  return i;
}

}  // namespace

std::string RequiredLiteral(std::string_view text, bool caseless, bool utf8) {
  // Alternation, inline options and quoting change what a run means.
  if (text.find('|') != std::string_view::npos || text.find("(?") != std::string_view::npos ||
      text.find("\\Q") != std::string_view::npos) {
    return {};
  }
  std::string best, run;
  const auto end_run = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  int depth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '[') {  // a class, to its closing bracket
      end_run();
      std::size_t j = i + 1;
      if (j < text.size() && text[j] == '^') ++j;
      if (j < text.size() && text[j] == ']') ++j;
      while (j < text.size() && text[j] != ']') j += text[j] == '\\' ? 2 : 1;
      i = SkipQuantifier(text, std::min(j + 1, text.size()));
      continue;
    }
    if (ch == '(' || ch == ')') {
      end_run();
      depth += ch == '(' ? 1 : -1;
      i = ch == ')' ? SkipQuantifier(text, i + 1) : i + 1;
      continue;
    }
    // One atom: an escape, a character (in UTF-8 all its bytes), a mark.
    std::size_t width = 1;
    char literal = ch;
    bool plain = depth == 0;
    if (ch == '\\') {
      if (i + 1 >= text.size()) break;
      literal = text[i + 1];
      width = 2;
      if (static_cast<std::uint8_t>(literal) >= 0x80 || std::isalnum(static_cast<unsigned char>(literal))) {
        plain = false;  // a class, an assertion or a code
      }
    } else if (IsMeta(ch)) {
      plain = false;
    } else if (utf8 && static_cast<std::uint8_t>(ch) >= 0xC0) {
      while (i + width < text.size() && (static_cast<std::uint8_t>(text[i + width]) & 0xC0) == 0x80) {
        ++width;
      }
    }
    const auto byte = static_cast<std::uint8_t>(literal);
    if (caseless && byte >= 0x80) plain = false;
    if (caseless && utf8 && ((byte | 0x20) == 'k' || (byte | 0x20) == 's')) plain = false;
    const std::size_t after = SkipQuantifier(text, i + width);
    if (after != i + width || !plain ||
        run.size() + width > static_cast<std::size_t>(SearchPattern::kMaxLength)) {
      end_run();
    } else if (width == 2 && ch == '\\') {
      run.push_back(literal);
    } else {
      run.append(text.substr(i, width));
    }
    i = after;
  }
  end_run();
  return best;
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
  // A run every match holds, further in: each line is matched whole, so
  // any such run tells the lines apart as well as a prefix does.
  if (const std::string inner = RequiredLiteral(text, pattern.Caseless(), utf8);
      inner.size() >= kLongEnough) {
    return SearchPattern(inner, pattern.Caseless(), mask, utf8);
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
