// The scans' window on the cached pages: the valid bytes of one page, and
// the way a scan that reads the file in turn brings its pages in.
#pragma once

#include <cstdint>

#include "browser/page_cache.h"
#include "browser/scanner.h"

namespace fvx {

// The valid bytes of one cached page: positions [base, end).
struct PageView {
  const std::uint8_t* bytes = nullptr;
  FilePos base = 0;
  FilePos end = 0;
  bool Holds(FilePos pos) const { return bytes != nullptr && pos >= base && pos < end; }
  std::uint8_t At(FilePos pos) const { return bytes[pos - base]; }
};

// Loads the page holding `pos` through the scanner (so a miss is read,
// counted and reported as every page read is), then looks at its bytes.
// Pre: 0 <= pos <= the last position.
//
// A missing page is first brought in together with the next ones the scan
// will want (the lower ones going `backward`), one run of the scanner's
// bulk reads: a whole-file search then pays the cost of a read once per
// run instead of once per page. The stretch is one run long, so nothing
// read is dropped before it is scanned.
PageView ViewAt(Scanner& scan, const PageCache& cache, FilePos pos, bool backward);

}  // namespace fvx
