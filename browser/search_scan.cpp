// The two scans of search_scan.h. Each works on the current cached page
// through a pointer and asks the scanner for the next page only when the
// position leaves it; the comparison state (how much of the pattern is
// matched) and the line bookkeeping are kept here.
#include "browser/search_scan.h"

#include <algorithm>
#include <array>

#include "browser/line_ends.h"
#include "browser/page_view.h"
#include "browser/search_chunks.h"

namespace fvx {

namespace {

// The bytes of the page after `view`, when it is cached (read ahead, as it
// mostly is), cut at the last byte; none otherwise. Only looked at: the
// page is not used, so the cache's order stays as the scan leaves it.
BytesAfter CachedAfter(const PageCache& cache, const PageView& view,
                               const Scanner::Layout& layout) {
  if (view.end > layout.last_pos || view.end % kPageSize != 0) return {};
  const int entry = cache.Find(static_cast<PageNumber>(view.end / kPageSize));
  if (entry < 0) return {};
  const PageEntry& page = cache.Entry(entry);
  const FilePos count = std::min<FilePos>(page.byte_count, layout.last_pos + 1 - view.end);
  return {page.buffer, static_cast<std::size_t>(std::max<FilePos>(count, 0))};
}

// The byte at `pos`, masked. Pre: 0 <= pos.
std::uint8_t MaskedAt(Scanner& scan, FilePos pos) {
  scan.Reset(pos);
  return scan.Fetch();
}

// Rounds towards minus infinity, so that position -1 lies in row -1.
FilePos FloorDiv(FilePos a, FilePos b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The forward line bookkeeping in text display, as NextLine walks: a line
// begins after each line end, past the byte that belongs to it after its
// ending byte (DOS: the LF of CR LF). Keeps the line the scan is on and the
// starts of the last kKept lines begun, so that the line of a byte a
// little behind the scan is known.
class TextLines {
 public:
  // Pre: `start` begins line `line`.
  TextLines(const LineEnds& ends, LineNumber line, FilePos start) : ends_(ends), line_(line) {
    starts_[Slot(line)] = start;
  }

  // The byte at `pos`, masked.
  void Byte(std::uint8_t masked, FilePos pos) {
    if (state_ == kAfterEnd) {
      state_ = kBegins;
      if (ends_.Follows(masked)) return;  // part of the line end
    }
    if (state_ == kBegins) {
      Begin(pos);
      state_ = kInLine;
    }
    if (ends_.EndsLine(masked)) state_ = kAfterEnd;
  }

  // Byte() for each of bytes[0, n), at positions pos.., which hold `count`
  // line ends. Each begins one line (one byte or two after its ending
  // byte), as does a line end seen before the span; the last of them may
  // begin its line only after the span. Only the start of the last line
  // begun is kept.
  void Span(const std::uint8_t* bytes, std::size_t n, FilePos pos, std::size_t count) {
    if (n == 0) return;
    auto follows = [&](std::size_t i) {
      return ends_.Follows(static_cast<std::uint8_t>(bytes[i] & ends_.Mask()));
    };
    // Where the line after an ending byte at e begins (e = -1: the line
    // end seen before the span); n or beyond when that is after the span.
    auto after = [&](std::ptrdiff_t e) {
      auto at = static_cast<std::size_t>(e + 1);
      if (at < n && follows(at)) ++at;
      return at;
    };
    auto begins_at = [&](std::ptrdiff_t e) {
      return e < 0 && state_ == kBegins ? std::size_t{0} : after(e);
    };
    const std::ptrdiff_t last = ends_.FindLastEnd(bytes, n);
    if (last < 0 && state_ == kInLine) return;
    std::size_t begun = count + (state_ == kInLine ? 0 : 1);
    std::size_t start = begins_at(last);
    State next = kInLine;
    if (start >= n) {
      next = last == static_cast<std::ptrdiff_t>(n) - 1 ? kAfterEnd : kBegins;
      --begun;
      if (begun > 0) {
        start = begins_at(last < 0 ? -1 : ends_.FindLastEnd(bytes, static_cast<std::size_t>(last)));
      }
    }
    if (begun > 0) {
      line_ += static_cast<LineNumber>(begun);
      starts_[Slot(line_)] = pos + static_cast<FilePos>(start);
    }
    state_ = next;
  }

  struct Line {
    LineNumber number;
    FilePos start;
  };
  // The line holding `pos`. Pre: Byte() has been given `pos`, no line was
  // begun in bulk after it, and fewer than kKept lines began after it.
  Line Holding(FilePos pos) const {
    LineNumber line = line_;
    for (int i = 1; i < kKept && starts_[Slot(line)] > pos; ++i) --line;
    return {line, starts_[Slot(line)]};
  }

 private:
  // A hit spans at most SearchPattern::kMaxLength bytes, and so begins
  // fewer lines than that.
  static constexpr int kKept = 32;
  static std::size_t Slot(LineNumber line) { return static_cast<std::uint32_t>(line) % kKept; }
  enum State { kInLine, kAfterEnd, kBegins };

  void Begin(FilePos pos) {
    ++line_;
    starts_[Slot(line_)] = pos;
  }

  const LineEnds& ends_;
  LineNumber line_;
  std::array<FilePos, kKept> starts_{};
  State state_ = kInLine;
};

// Whether the byte at `pos` belongs to the line end whose ending byte is
// just before it (DOS: the LF of CR LF): it is then on the line that end
// closes.
bool FollowsEnd(Scanner& scan, FilePos pos) {
  const LineEnds& ends = scan.Ends();
  return pos > 0 && ends.Follows(MaskedAt(scan, pos)) && ends.EndsLine(MaskedAt(scan, pos - 1));
}

}  // namespace

FilePos TextLineStart(Scanner& scan, const PageCache& cache, FilePos pos) {
  const LineEnds& ends = scan.Ends();
  FilePos below = FollowsEnd(scan, pos) ? pos - 1 : pos;  // look before this
  while (below > 0) {
    const PageView view = ViewAt(scan, cache, below - 1, true);
    const std::ptrdiff_t end = ends.FindLastEnd(view.bytes, static_cast<std::size_t>(below - view.base));
    if (end >= 0) {
      const FilePos next = view.base + static_cast<FilePos>(end) + 1;
      // next <= pos; at pos itself no byte that follows an end can stand
      // (FollowsEnd moved `below` before its ending byte).
      return ends.Follows(MaskedAt(scan, next)) ? next + 1 : next;
    }
    below = view.base;
  }
  return 0;
}

namespace {

// The scans on this thread, through the cached pages. They end without a
// hit once the scan position passes `stop` (forward) or goes below it
// (backward): no occurrence then lies wholly on the side already passed.
SearchHit ForwardHere(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip, FilePos stop);
SearchHit BackwardHere(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip, FilePos stop);

}  // namespace

// A long scan looks near its start on this thread first (a repeated
// search, the next line a regex's literal is on), then, with nothing
// found there, goes over the whole stretch again on the workers.
SearchHit ScanForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip) {
  const FilePos last = scan.GetLayout().last_pos;
  if (!skip || !scan.Parallel(last + 1 - start.pos)) {
    return ForwardHere(scan, cache, pattern, start, skip, last);
  }
  const FilePos near = start.pos + scan.GetChunkPlan().near_bytes;
  const SearchHit hit = ForwardHere(scan, cache, pattern, start, skip, near);
  if (hit.found || near >= last) return hit;
  return ChunkedForward(scan, cache, pattern, start);
}

SearchHit ScanBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip) {
  if (!skip || !scan.Parallel(start.pos + 1)) {
    return BackwardHere(scan, cache, pattern, start, skip, 0);
  }
  const FilePos near = start.pos - scan.GetChunkPlan().near_bytes;
  const SearchHit hit = BackwardHere(scan, cache, pattern, start, skip, std::max<FilePos>(near, 0));
  if (hit.found || near <= 0) return hit;
  return ChunkedBackward(scan, cache, pattern, start);
}

namespace {

SearchHit ForwardHere(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                      SearchStart start, bool skip, FilePos stop) {
  const Scanner::Layout layout = scan.GetLayout();
  const FilePos row = layout.row_size;
  const LineEnds& ends = scan.Ends();
  MatchFinder finder(pattern, ends.EndByte());
  const int m = pattern.Length();

  TextLines lines(ends, start.line, start.pos);
  LineNumber row_line = start.line;  // hex display: the row of pos
  int k = 0;                         // pattern bytes matched
  PageView view;
  FilePos pos = start.pos;
  const FilePos end = std::min(layout.last_pos, stop);
  while (pos <= end) {
    if (!view.Holds(pos)) view = ViewAt(scan, cache, pos, false);
    if (skip && k == 0) {
      const std::uint8_t* here = view.bytes + (pos - view.base);
      const auto n = static_cast<std::size_t>(view.end - pos);
      MatchFinder::Passed counted;
      const std::size_t passed =
          finder.FindStart(here, n, layout.hex ? nullptr : &counted, CachedAfter(cache, view, layout));
      const FilePos next = pos + static_cast<FilePos>(passed);
      if (layout.hex) {
        row_line += static_cast<LineNumber>(next / row - pos / row);
      } else {
        const std::size_t rest = ends.CountEnds(here + counted.bound, passed - counted.bound);
        lines.Span(here, passed, pos, counted.count + rest);
      }
      pos = next;
      if (passed == n) continue;
    }
    const std::uint8_t raw = view.At(pos);
    const std::uint8_t byte = pattern.Fold(raw);
    while (k > 0 && byte != pattern.At(k)) k = pattern.Border(k);
    if (byte == pattern.At(k)) ++k;
    if (!layout.hex) lines.Byte(static_cast<std::uint8_t>(raw & layout.mask), pos);
    if (k == m) {
      const FilePos first = pos - m + 1;
      if (layout.hex) {
        const LineNumber line = row_line - static_cast<LineNumber>(pos / row - first / row);
        return {true, first - first % row, line, pos};
      }
      const TextLines::Line line = lines.Holding(first);
      return {true, line.start, line.number, pos};
    }
    if (layout.hex && (pos + 1) % row == 0) ++row_line;
    ++pos;
  }
  return {};
}

SearchHit BackwardHere(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                       SearchStart start, bool skip, FilePos stop) {
  const Scanner::Layout layout = scan.GetLayout();
  const FilePos row = layout.row_size;
  const LineEnds& ends = scan.Ends();
  MatchFinder finder(pattern, ends.EndByte());
  const int m = pattern.Length();

  // The counter goes down after each line end the scan passes (at its
  // ending byte), so at a byte it is the start's line less the ends above
  // the byte, up to and with the start. The line of the byte itself also
  // counts an ending byte at the byte and not one at the start, and a byte
  // that belongs to a line end after its ending byte goes with that end's
  // line.
  LineNumber line = start.line;
  if (!layout.hex) {
    const bool at_end = ends.EndsLine(MaskedAt(scan, start.pos));
    line += (at_end ? 1 : 0) + (FollowsEnd(scan, start.pos) ? 1 : 0);
  }
  int t = 0;  // pattern bytes matched, from its end
  PageView view;
  FilePos pos = start.pos;
  while (pos >= stop) {
    if (!view.Holds(pos)) view = ViewAt(scan, cache, pos, true);
    if (skip && t == 0) {
      const auto offset = static_cast<std::size_t>(pos - view.base);
      MatchFinder::Passed counted;
      const std::ptrdiff_t found =
          finder.FindEnd(view.bytes, offset + 1, layout.hex ? nullptr : &counted);
      const FilePos next = view.base + static_cast<FilePos>(found);
      // Step back over the bytes above `next` up to `pos`.
      if (layout.hex) {
        line -= static_cast<LineNumber>(pos / row - FloorDiv(next, row));
      } else {
        const auto first = static_cast<std::size_t>(found + 1);
        const std::size_t passed =
            counted.count + ends.CountEnds(view.bytes + first, counted.bound - first);
        line -= static_cast<LineNumber>(passed);
      }
      pos = next;
      if (found < 0) continue;
    }
    const std::uint8_t raw = view.At(pos);
    const std::uint8_t byte = pattern.Fold(raw);
    while (t > 0 && byte != pattern.At(m - 1 - t)) t = pattern.BackBorder(t);
    if (byte == pattern.At(m - 1 - t)) ++t;
    const bool at_end = ends.EndsLine(static_cast<std::uint8_t>(raw & layout.mask));
    if (t == m) {
      if (layout.hex) return {true, pos - pos % row, line, pos + m - 1};
      const FilePos line_start = TextLineStart(scan, cache, pos);
      const int below = (at_end ? 1 : 0) + (FollowsEnd(scan, pos) ? 1 : 0);
      return {true, line_start, line - static_cast<LineNumber>(below), pos + m - 1};
    }
    if (layout.hex ? pos % row == 0 : at_end) --line;
    --pos;
  }
  return {};
}

}  // namespace

}  // namespace fvx
