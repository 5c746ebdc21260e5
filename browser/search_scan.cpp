// The two scans of search_scan.h. Each works on the current cached page
// through a pointer and asks the scanner for the next page only when the
// position leaves it; the comparison state (k, the pattern byte due) and
// the line bookkeeping are kept here.
#include "browser/search_scan.h"

#include <algorithm>

#include <string.h>  // memrchr

#include "browser/line_ends.h"

namespace fvx {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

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
// In text display a missing page is first brought in together with the
// next ones the scan will want (the lower ones going backward), one run of
// the scanner's bulk reads: a whole-file search then pays the cost of a
// read once per run instead of once per page. The stretch is one run long,
// so nothing read is dropped before it is scanned.
PageView ViewAt(Scanner& scan, const PageCache& cache, FilePos pos, bool backward) {
  const Scanner::Layout& layout = scan.GetLayout();
  const auto page = static_cast<PageNumber>(pos / kPageSize);
  if (!layout.hex && cache.Find(page) < 0) {
    const std::int64_t run = scan.ReadAheadPages();
    const std::int64_t here = page;
    const std::int64_t last_page = layout.last_pos / kPageSize;
    const std::int64_t first = backward ? std::max<std::int64_t>(here - run + 1, 0) : here;
    const std::int64_t last = backward ? here : std::min(here + run - 1, last_page);
    scan.ReadAhead(static_cast<PageNumber>(first), static_cast<PageNumber>(last));
  }
  scan.Reset(pos);
  const Scanner::PageBytes bytes = scan.CurrentPage();
  return {bytes.bytes, bytes.base, bytes.base + bytes.count};
}

// Rounds towards minus infinity, so that position -1 lies in row -1.
FilePos FloorDiv(FilePos a, FilePos b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The index of the last carriage return in bytes[0, n) once masked, or -1
// (memrchr's vector search when no bit is stripped).
std::ptrdiff_t LastReturn(const std::uint8_t* bytes, std::size_t n, std::uint8_t mask) {
  if (mask == 0xFF) {
    const void* found = memrchr(bytes, kCarriageReturn, n);
    return found == nullptr ? -1 : static_cast<const std::uint8_t*>(found) - bytes;
  }
  for (std::size_t i = n; i > 0; --i) {
    if ((bytes[i - 1] & mask) == kCarriageReturn) return static_cast<std::ptrdiff_t>(i - 1);
  }
  return -1;
}

// The forward line bookkeeping in text display: the line counter, the
// start of the current line and whether a carriage return was seen.
struct TextLines {
  std::uint16_t line;
  FilePos start;
  bool after_cr = false;

  void Byte(std::uint8_t masked, FilePos pos) {
    if (masked == kLineFeed) return;
    if (masked == kCarriageReturn && !after_cr) {
      after_cr = true;
      return;
    }
    if (after_cr) {
      ++line;
      start = pos;
    }
    after_cr = masked == kCarriageReturn;
  }

  // Byte() for each of bytes[0..n), at positions pos.., which hold
  // `returns` carriage returns. A line begins at each byte other than a
  // line feed whose previous such byte was a carriage return; so the span
  // begins as many lines as it holds carriage returns, plus one for a
  // return seen before it, less one for a return still waiting at its end.
  void Span(const std::uint8_t* bytes, std::size_t n, FilePos pos, std::uint8_t mask,
            std::size_t returns) {
    auto masked = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i] & mask); };
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(n) - 1;  // last byte other than a line feed
    while (last >= 0 && masked(static_cast<std::size_t>(last)) == kLineFeed) --last;
    if (last < 0) return;
    const bool waiting = masked(static_cast<std::size_t>(last)) == kCarriageReturn;
    const std::size_t begun = returns + (after_cr ? 1 : 0) - (waiting ? 1 : 0);
    if (begun > 0) {
      // The last line begun starts at the first byte other than a line
      // feed after the last carriage return below `last`; with none there,
      // after a return seen before the span, at the span's first such byte.
      const std::ptrdiff_t cr = LastReturn(bytes, static_cast<std::size_t>(last), mask);
      auto above = static_cast<std::size_t>(cr + 1);
      while (masked(above) == kLineFeed) ++above;
      start = pos + static_cast<FilePos>(above);
      line = static_cast<std::uint16_t>(line + begun);
    }
    after_cr = waiting;
  }
};

// The start of the line holding `pos` as the backward hit finds it: back to
// the carriage return before it, then past that return and a line feed.
FilePos TextLineStart(Scanner& scan, FilePos pos) {
  scan.Reset(pos);
  scan.Fetch();
  while (scan.Pos() > 0 && scan.Ch() != kCarriageReturn) {
    scan.StepBack();
    scan.Fetch();
  }
  if (scan.Ch() == kCarriageReturn) {
    scan.Advance();
    if (scan.Fetch() == kLineFeed) scan.Advance();
  }
  return scan.Pos();
}

}  // namespace

SearchHit ScanForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip, SkipMode mode) {
  const Scanner::Layout layout = scan.GetLayout();
  const FilePos row = layout.row_size;
  const LineEnds ends(layout.mask);
  MatchFinder finder(pattern, mode);
  const int m = pattern.Length();

  TextLines lines{start.line, start.pos};
  std::uint16_t& line = lines.line;  // the counter, in hex display as well
  int k = 0;                         // the pattern byte due
  FilePos match_start = 0;           // hex display: where the partial match began
  std::uint16_t match_line = 0;      // and its row
  PageView view;
  FilePos pos = start.pos;
  while (pos <= layout.last_pos) {
    if (!view.Holds(pos)) view = ViewAt(scan, cache, pos, false);
    if (skip && k == 0) {
      const std::uint8_t* here = view.bytes + (pos - view.base);
      const auto n = static_cast<std::size_t>(view.end - pos);
      MatchFinder::Passed counted;
      const std::size_t passed = finder.FindStart(here, n, layout.hex ? nullptr : &counted);
      const FilePos next = pos + static_cast<FilePos>(passed);
      if (layout.hex) {
        line = static_cast<std::uint16_t>(line + (next / row - pos / row));
      } else {
        const std::size_t rest = ends.CountEnds(here + counted.bound, passed - counted.bound);
        lines.Span(here, passed, pos, layout.mask, counted.count + rest);
      }
      pos = next;
      if (passed == n) continue;
    }
    const std::uint8_t raw = view.At(pos);
    if (pattern.Matches(raw, k)) {
      if (k == m - 1) {
        SearchHit hit{true, lines.start, line, pos};
        if (layout.hex) {
          hit.line_start = m == 1 ? pos - pos % row : match_start - match_start % row;
          if (m > 1) hit.line = match_line;
        }
        return hit;
      }
      if (layout.hex && k == 0) {
        match_start = pos;
        match_line = line;
      }
      ++k;
    } else if (k > 0) {
      k = 0;  // compare the same byte again, with the first pattern byte
      continue;
    }
    if (layout.hex) {
      if ((pos + 1) % row == 0) ++line;
    } else {
      lines.Byte(static_cast<std::uint8_t>(raw & layout.mask), pos);
    }
    ++pos;
  }
  return {};
}

SearchHit ScanBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip, SkipMode mode) {
  const Scanner::Layout layout = scan.GetLayout();
  const FilePos row = layout.row_size;
  const LineEnds ends(layout.mask);
  MatchFinder finder(pattern, mode);
  const int m = pattern.Length();

  std::uint16_t line = start.line;
  int k = m - 1;  // the pattern byte due
  PageView view;
  FilePos pos = start.pos;
  while (pos >= 0) {
    if (!view.Holds(pos)) view = ViewAt(scan, cache, pos, true);
    if (skip && k == m - 1) {
      const auto offset = static_cast<std::size_t>(pos - view.base);
      MatchFinder::Passed counted;
      const std::ptrdiff_t found =
          finder.FindEnd(view.bytes, offset + 1, layout.hex ? nullptr : &counted);
      const FilePos next = view.base + static_cast<FilePos>(found);
      // Step back over the bytes above `next` up to `pos`.
      if (layout.hex) {
        line = static_cast<std::uint16_t>(line - (pos / row - FloorDiv(next, row)));
      } else {
        const auto first = static_cast<std::size_t>(found + 1);
        const std::size_t passed =
            counted.count + ends.CountEnds(view.bytes + first, counted.bound - first);
        line = static_cast<std::uint16_t>(line - passed);
      }
      pos = next;
      if (found < 0) continue;
    }
    const std::uint8_t raw = view.At(pos);
    if (pattern.Matches(raw, k)) {
      if (k == 0) {
        const FilePos line_start = layout.hex ? pos - pos % row : TextLineStart(scan, pos);
        return {true, line_start, line, pos + m - 1};
      }
      --k;
    } else if (k < m - 1) {
      k = m - 1;  // compare the same byte again, with the last pattern byte
      continue;
    }
    if (layout.hex ? pos % row == 0 : (raw & layout.mask) == kCarriageReturn) --line;
    --pos;
  }
  return {};
}

}  // namespace fvx
