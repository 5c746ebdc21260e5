// The search's scan on the worker threads, for scans of many megabytes
// (chunk_scan.h): the stretch ahead, forward or backward, cut into chunks,
// each searched for its first occurrence in the scan's direction with the
// same candidate finder and the same comparison as the scan on one thread,
// and its line ends counted.
//
// The scan on one thread finds the occurrence whose first byte comes first
// (forward: its failure table loses none) or last (backward) and numbers
// its line by the line ends it passed. So the chunks are taken in order,
// their line ends added up, and the first chunk with an occurrence gives
// the hit: the same byte, and the same line by the same count. A chunk's
// buffer holds the pattern's length less one bytes past it (forward) or
// before it (backward), so an occurrence across a chunk edge belongs to the
// chunk it starts (ends) in and is checked whole.
#pragma once

#include "browser/page_cache.h"
#include "browser/scanner.h"
#include "browser/search_pattern.h"
#include "browser/search_scan.h"

namespace fvx {

// As ScanForward and ScanBackward with the skip, through the chunks.
SearchHit ChunkedForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                         SearchStart start);
SearchHit ChunkedBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                          SearchStart start);

}  // namespace fvx
