// The two scans of search_scan.h. Each works on the current cached page
// through a pointer and asks the scanner for the next page only when the
// position leaves it; the comparison state (k, the pattern byte due) and
// the line bookkeeping are kept here.
#include "browser/search_scan.h"

#include <algorithm>

#include "browser/line_ends.h"

namespace fvx {

namespace {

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

// The forward line bookkeeping in text display: the line counter, the
// start of the current line, and whether a line end was passed whose next
// line has not begun yet (`pending`; with `may_follow` its ending byte was
// the last byte, so a byte that belongs to the end after it, DOS's LF, may
// still come). The next line begins at the first byte that does not belong
// to the end, counted after that byte's comparison.
struct TextLines {
  const LineEnds& ends;
  LineNumber line;
  FilePos start;
  bool pending = false;
  bool may_follow = false;

  void Byte(std::uint8_t masked, FilePos pos) {
    if (pending) {
      if (may_follow && ends.Follows(masked)) {
        may_follow = false;
        return;
      }
      ++line;
      start = pos;
    }
    pending = may_follow = ends.EndsLine(masked);
  }

  // Byte() for each of bytes[0..n), at positions pos.., which hold `count`
  // line ends. Every line end but the last begins a line at or before the
  // last, and so does one pending from before the span; the last of those
  // lines starts after the line end before the last (or where the pending
  // one's line begins). Past the last line end only the next two bytes can
  // change anything.
  void Span(const std::uint8_t* bytes, std::size_t n, FilePos pos, std::size_t count) {
    auto masked = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i] & ends.Mask()); };
    std::size_t from = 0;
    if (count > 0) {
      const auto last = static_cast<std::size_t>(ends.FindLastEnd(bytes, n));
      const std::size_t begun = count - 1 + (pending ? 1 : 0);
      if (begun > 0) {
        const std::ptrdiff_t before = ends.FindLastEnd(bytes, last);
        std::size_t first = 0;
        if (before >= 0) {
          first = static_cast<std::size_t>(before) + 1;
          if (ends.Follows(masked(first))) ++first;
        } else if (may_follow && ends.Follows(masked(0))) {
          first = 1;
        }
        line = static_cast<LineNumber>(line + static_cast<LineNumber>(begun));
        start = pos + static_cast<FilePos>(first);
      }
      pending = may_follow = true;
      from = last + 1;
    }
    for (std::size_t i = from; i < n && i < from + 2; ++i) {
      Byte(masked(i), pos + static_cast<FilePos>(i));
    }
  }
};

// The start of the line holding `pos` as the backward hit finds it: back to
// the line end before it, then past that end (a match that starts on the
// ending byte belongs to the line after it, as the backward count has it).
FilePos TextLineStart(Scanner& scan, FilePos pos) {
  const LineEnds& ends = scan.Ends();
  scan.Reset(pos);
  scan.Fetch();
  while (scan.Pos() > 0 && !ends.EndsLine(scan.Ch())) {
    scan.StepBack();
    scan.Fetch();
  }
  if (ends.EndsLine(scan.Ch())) {
    scan.Advance();
    if (ends.Follows(scan.Fetch())) scan.Advance();
  }
  return scan.Pos();
}

}  // namespace

SearchHit ScanForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip, SkipMode mode) {
  const Scanner::Layout layout = scan.GetLayout();
  const FilePos row = layout.row_size;
  const LineEnds ends = scan.Ends();
  MatchFinder finder(pattern, mode, ends.EndByte());
  const int m = pattern.Length();

  TextLines lines{ends, start.line, start.pos};
  LineNumber& line = lines.line;  // the counter, in hex display as well
  int k = 0;                      // the pattern byte due
  FilePos match_start = 0;        // hex display: where the partial match began
  LineNumber match_line = 0;      // and its row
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
        line = static_cast<LineNumber>(line + (next / row - pos / row));
      } else {
        const std::size_t rest = ends.CountEnds(here + counted.bound, passed - counted.bound);
        lines.Span(here, passed, pos, counted.count + rest);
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
  const LineEnds ends = scan.Ends();
  MatchFinder finder(pattern, mode, ends.EndByte());
  const int m = pattern.Length();

  LineNumber line = start.line;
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
        line = static_cast<LineNumber>(line - (pos / row - FloorDiv(next, row)));
      } else {
        const auto first = static_cast<std::size_t>(found + 1);
        const std::size_t passed =
            counted.count + ends.CountEnds(view.bytes + first, counted.bound - first);
        line = static_cast<LineNumber>(line - static_cast<LineNumber>(passed));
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
    if (layout.hex ? pos % row == 0
                   : ends.EndsLine(static_cast<std::uint8_t>(raw & layout.mask))) {
      --line;
    }
    --pos;
  }
  return {};
}

}  // namespace fvx
