// Matching a regular expression against one line, the unit every regex
// search is made of: the pattern never sees a line end, so `^` and `$` are
// the line's start and end.
//
// A line of up to kWindow bytes is handed to PCRE2 whole. A longer one is
// matched in windows of kWindow bytes, each from where the last one could
// no longer begin a match: PCRE2's partial matching tells where a match
// that ran into a window's end began, and the next window starts there
// (with the bytes a lookbehind may read before it), so a match across a
// window edge is found exactly as on the whole line. A match that needs
// more than a window from its start gets a larger one, up to kWholeMax
// bytes; beyond that the line is too complex to decide.
//
// A LineMatcher holds one caller's match state; the compiled pattern it
// uses can be shared, so matchers on other threads can work on other
// lines at the same time.
#pragma once

#include <cstdint>
#include <memory>

#include "browser/regex_pattern.h"

namespace fvx {

// One line's content, as the matcher reads it: its length and its bytes,
// fetched in pieces (masked with CharMask by the source).
class LineText {
 public:
  virtual ~LineText() = default;
  virtual std::int64_t Length() const = 0;
  // Bytes [from, from + n) of the line, valid until the next call.
  // Pre: 0 <= from, from + n <= Length().
  virtual const std::uint8_t* Bytes(std::int64_t from, std::size_t n) = 0;
};

struct LineMatch {
  enum class Kind : std::uint8_t { kNone, kFound, kTooComplex };
  Kind kind = Kind::kNone;
  std::int64_t begin = 0;  // in the line, from 0
  std::int64_t end = 0;    // past the match's last byte
};

class LineMatcher {
 public:
  static constexpr std::int64_t kWindow = std::int64_t{1} << 20;
  static constexpr std::int64_t kWholeMax = std::int64_t{64} << 20;

  explicit LineMatcher(std::shared_ptr<const RegexPattern> pattern) : matcher_(std::move(pattern)) {}
  // The compiled pattern, for a matcher of another thread.
  const std::shared_ptr<const RegexPattern>& SharedPattern() const { return matcher_.SharedPattern(); }

  // The first match in the line.
  LineMatch First(LineText& line) { return Next(line, 0, false); }
  // The last of the matches found one after another from the line's start
  // (each from the end of the one before, as a global replace finds them).
  LineMatch Last(LineText& line);

 private:
  // The first match that begins at `from` or after; with `not_empty`, not
  // an empty one at `from`.
  LineMatch Next(LineText& line, std::int64_t from, bool not_empty);

  RegexMatcher matcher_;
};

}  // namespace fvx
