/*
 * Finds the first or the last regex match in a line, reading a long line piece by piece. Last
 * walks the line by calling Next repeatedly, handing it the end of one match as the start of the
 * next search. Next keeps no position between calls, so from and not_empty carry all the progress.
 */
#include "browser/line_matcher.h"

#include <algorithm>

namespace fvx {

LineMatch LineMatcher::Next(LineText& line, std::int64_t from, bool not_empty) {
  const std::int64_t length = line.Length();
  const unsigned empty_flag = not_empty ? RegexMatcher::kNotEmptyAtStart : 0;
  RegexMatcher::Span span;
  if (length <= kWindow) {
    const std::uint8_t* bytes = line.Bytes(0, static_cast<std::size_t>(length));
    switch (matcher_.Match(bytes, static_cast<std::size_t>(length), static_cast<std::size_t>(from),
                           empty_flag, span)) {
      case RegexMatcher::Result::kMatch:
        return {LineMatch::Kind::kFound, static_cast<std::int64_t>(span.begin),
                static_cast<std::int64_t>(span.end)};
      case RegexMatcher::Result::kNoMatch:
      case RegexMatcher::Result::kPartial: return {};
      case RegexMatcher::Result::kTooComplex: return {LineMatch::Kind::kTooComplex};
    }
  }
  const std::int64_t behind = matcher_.Pattern().MaxLookbehind();
  std::int64_t start = from;  // no match begins in [from, start)
  std::int64_t size = kWindow;
  for (;;) {
    // Fetching starts up to behind bytes early while matching still begins at start: with start
    // 1048576 and behind 3, base is 1048573 and the offset passed is 3.
    const std::int64_t base = std::max<std::int64_t>(0, start - behind);
    const std::int64_t end = std::min(length, start + size);
    const bool more = end < length;
    // A base above 0 is not the line's start, so ^ must not match there. The ban on an empty match
    // applies at from alone and lapses once start moves.
    unsigned flags = (base > 0 ? RegexMatcher::kNotBol : 0) |
                     (more ? RegexMatcher::kPartialAtEnd : 0) |
                     (start == from ? empty_flag : 0);
    const std::uint8_t* bytes = line.Bytes(base, static_cast<std::size_t>(end - base));
    const auto result = matcher_.Match(bytes, static_cast<std::size_t>(end - base),
                                       static_cast<std::size_t>(start - base), flags, span);
    switch (result) {
      case RegexMatcher::Result::kMatch:
        return {LineMatch::Kind::kFound, base + static_cast<std::int64_t>(span.begin),
                base + static_cast<std::int64_t>(span.end)};
      case RegexMatcher::Result::kTooComplex: return {LineMatch::Kind::kTooComplex};
      case RegexMatcher::Result::kNoMatch:
        if (!more) return {};
        start = end;
        size = kWindow;
        break;
      case RegexMatcher::Result::kPartial: {
        const std::int64_t began = base + static_cast<std::int64_t>(span.begin);
        // Moving the window helps only if the partial match began past start; otherwise the same
        // bytes would be tried again, so the size doubles, from 1 MiB up to 64 MiB.
        if (began > start) {
          start = began;
          size = kWindow;
        } else if (size < kWholeMax) {
          size = std::min(size * 2, kWholeMax);
        } else {
          return {LineMatch::Kind::kTooComplex};
        }
        break;
      }
    }
  }
}

LineMatch LineMatcher::Last(LineText& line) {
  LineMatch last;
  std::int64_t from = 0;
  bool not_empty = false;
  for (;;) {
    const LineMatch match = Next(line, from, not_empty);
    // This discards any match already found, since a later one cannot be ruled out.
    if (match.kind == LineMatch::Kind::kTooComplex) return match;
    if (match.kind == LineMatch::Kind::kNone) return last;
    last = match;
    // After an empty match the next one may begin at the same place but
    // must not be empty there.
    from = std::max(match.end, match.begin);
    not_empty = match.end <= match.begin;
    if (from > line.Length()) return last;
  }
}

}  // namespace fvx
