// The regex search's scan of the file, text display only: line after line
// forward from a line start, or backward from a position, each line handed
// whole to a LineMatcher (line_matcher.h).
//
// Lines come from the cached pages as the literal search reads them (the
// same read-ahead runs). A line that lies within one page, with bit 7
// kept, is matched where it lies; one across a page edge, or masked, is
// copied into a buffer first.
//
// With a prefilter (regex_prefilter.h) the scan does not go to every
// line, only to those that hold the literal, and goes on after (before)
// each. Forward, the literal search's finder (search_skip.h) runs over
// the pages with nothing else to do until it stops, and the found line's
// number is counted in bulk once, at the end; backward, the literal
// search's backward scan finds each such line with its number.
#pragma once

#include <optional>

#include "browser/line_matcher.h"
#include "browser/page_cache.h"
#include "browser/scanner.h"
#include "browser/search_pattern.h"
#include "browser/search_scan.h"

namespace fvx {

struct RegexHit {
  enum class Kind : std::uint8_t { kNone, kFound, kTooComplex };
  Kind kind = Kind::kNone;
  FilePos line_start = 0;  // the found line's first byte
  LineNumber line = 0;
  FilePos begin = 0;       // the match: [begin, end)
  FilePos end = 0;
};

// The first match in the lines from `start` on. Pre: start.pos is a line
// start (or past the last byte), start.line its number.
RegexHit RegexScanForward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                          const std::optional<SearchPattern>& prefilter, SearchStart start);

// The last match in the lines up to the one holding start.pos, which is
// the last byte of its line's end or the last byte of the file. Pre:
// 0 <= start.pos <= the last position, start.line the number of its line.
RegexHit RegexScanBackward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                           const std::optional<SearchPattern>& prefilter, SearchStart start);

}  // namespace fvx
