// The search's scan of the file: one pass, forward or backward, that finds
// the first occurrence in its direction. Each byte is compared once; when
// a partial match fails, the scan keeps the part of it that can still
// begin an occurrence (SearchPattern::Border) and compares the failing
// byte again, so 'aab' is found in 'aaab' and the cost stays linear in the
// bytes scanned.
//
// The found line is the line that holds the hit's first byte, numbered as
// NextLine numbers lines, by the file's line ends (line_ends.h): a line
// begins at 0 and after every line end. So a byte belongs to the line whose
// end it ends or is part of: a hit that begins with a line end is on the
// line that end closes.
//
// Forward, the scan keeps the line it is on and the starts of the last
// few lines it began (a hit spans fewer lines than that), so the hit's
// first byte is placed without going back. Backward, the counter goes down
// at each line end passed; the start of the found line is then looked up
// below the hit. In hex display the counter moves at row starts.
//
// Bytes come straight from the cached page; the page is loaded through the
// scanner (which reports a failed read and throws PageReadFailure) only
// when the position leaves it. With `skip` the scan passes spans in which
// no occurrence can begin (search_skip.h) in one go and does the line
// bookkeeping of the span in bulk, with the same results as the plain
// byte-by-byte pass; without it, it is that plain pass. The line ends of
// a span are counted by the skip itself, in the vector rounds that pass it,
// so the bytes are gone over once.
#pragma once

#include "browser/page_cache.h"
#include "browser/scanner.h"
#include "browser/search_pattern.h"
#include "browser/search_skip.h"

namespace fvx {

// Where a scan starts: the position of its first byte and the number of
// the line (hex: row) that holds it. Forward in text display the position
// is a line start (or past the last byte). Text display or hex, the row
// size and the mask come from the scanner's layout.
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
                      SearchStart start, bool skip = true);

// Pre: 0 <= start.pos <= the last position.
//
// With `skip`, a scan of many megabytes runs on the scanner's workers
// (search_chunks.h), with the same result.
SearchHit ScanBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip = true);

// The start of the line holding `pos` (text display): after the last line
// end before it, 0 when there is none.
FilePos TextLineStart(Scanner& scan, const PageCache& cache, FilePos pos);

}  // namespace fvx
