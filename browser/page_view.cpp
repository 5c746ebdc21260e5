/*
 * Finds the cached page for a position, reading a run of pages on a miss, then returns the
 * scanner's bytes with their file range.
 */
#include "browser/page_view.h"

#include <algorithm>

namespace fvx {

PageView ViewAt(Scanner& scan, const PageCache& cache, FilePos pos, bool backward) {
  const Scanner::Layout& layout = scan.GetLayout();
  const auto page = static_cast<PageNumber>(pos / kPageSize);
  if (cache.Find(page) < 0) {
    const std::int64_t run = scan.ReadAheadPages();
    const std::int64_t here = page;
    const std::int64_t last_page = layout.last_pos / kPageSize;
    // With a run of 8 at page 3, backward asks for pages 0 to 3, forward for 3 to 10.
    const std::int64_t first = backward ? std::max<std::int64_t>(here - run + 1, 0) : here;
    const std::int64_t last = backward ? here : std::min(here + run - 1, last_page);
    scan.ReadAhead(static_cast<PageNumber>(first), static_cast<PageNumber>(last));
  }
  scan.Reset(pos);
  const Scanner::PageBytes bytes = scan.CurrentPage();
  return {bytes.bytes, bytes.base, bytes.base + bytes.count};
}

}  // namespace fvx
