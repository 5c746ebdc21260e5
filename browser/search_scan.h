// The search's scan of the file: one pass, forward or backward, comparing
// each byte once with the pattern byte that is due and never going back
// over bytes already compared. A partial match that fails restarts at the
// failing byte, so 'aab' is not found in 'aaab': the cost is one comparison
// per byte, two after a failed partial match.
//
// The line counter follows the scan, by the file's line ends (line_ends.h).
// Forward in text display the bookkeeping of a byte comes after its
// comparison: a line end sets a flag, and the next byte that does not
// belong to it begins a new line (a second line end is an empty line of its
// own). So a hit on the first byte of a line still counts as the line
// before it, whose start is the found line. Backward, passing a line end
// counts one line back. In hex display the counter moves at row starts.
//
// Bytes come straight from the cached page; the page is loaded through the
// scanner (which reports a failed read and throws PageReadFailure) only
// when the position leaves it. With `skip` the scan passes spans in which
// no match can get started in one go (search_skip.h, in the given mode)
// and does the line bookkeeping of the span in bulk, with the same results
// as the plain byte-by-byte pass; without it, it is that plain pass. The
// line ends of a span are counted by the skip itself, in the vector rounds
// that pass it, so the bytes are gone over once.
#pragma once

#include "browser/page_cache.h"
#include "browser/scanner.h"
#include "browser/search_pattern.h"
#include "browser/search_skip.h"

namespace fvx {

// Where a scan starts: the position of its first byte and the line counter
// there. Text or hex display, the row size and the mask come from the
// scanner's layout.
struct SearchStart {
  FilePos pos = 0;
  LineNumber line = 1;
};

struct SearchHit {
  bool found = false;
  FilePos line_start = 0;   // the found line's (or row's) first byte
  LineNumber line = 0;      // its number, as the scan counted it
  FilePos last_byte = 0;    // position of the match's last byte
};

SearchHit ScanForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip = true,
                      SkipMode mode = SkipMode::kAdaptive);

// Pre: start.pos <= the last position.
SearchHit ScanBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip = true,
                       SkipMode mode = SkipMode::kAdaptive);

}  // namespace fvx
