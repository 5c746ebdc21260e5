#include "browser/regex_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "browser/page_view.h"
#include "browser/search_skip.h"

namespace fvx {

namespace {

// Where a line's content ends and the next line begins.
struct LineExtent {
  FilePos content_end = 0;  // past the content's last byte
  FilePos next = 0;         // the next line's first byte (or past the end)
};

// The page the scan is on, kept between the steps of one line so that a
// line inside a page is looked up once. Pre for every position: 0 <= pos
// <= the last position. Forget() after anything else has used the
// scanner (it may have loaded a page into the entry this one was in).
class Pages {
 public:
  Pages(Scanner& scan, const PageCache& cache)
      : scan_(scan), cache_(cache), mask_(scan.GetLayout().mask) {}
  PageView At(FilePos pos) {
    if (!view_.Holds(pos)) view_ = ViewAt(scan_, cache_, pos, false);
    return view_;
  }
  std::uint8_t Masked(FilePos pos) { return static_cast<std::uint8_t>(At(pos).At(pos) & mask_); }
  void Forget() { view_ = {}; }
  std::uint8_t Mask() const { return mask_; }

 private:
  Scanner& scan_;
  const PageCache& cache_;
  std::uint8_t mask_;
  PageView view_;
};

// The first byte of the line after the ending byte at `ending`.
FilePos AfterEnd(Pages& pages, const LineEnds& ends, FilePos ending, FilePos last) {
  const FilePos next = ending + 1;
  return next <= last && ends.Follows(pages.Masked(next)) ? next + 1 : next;
}

// Whether the whole literal stands at `pos`.
bool LiteralAt(Pages& pages, const SearchPattern& literal, FilePos pos, FilePos last) {
  const int m = literal.Length();
  if (pos + m - 1 > last) return false;
  for (int k = 0; k < m; ++k) {
    if (literal.Fold(pages.Masked(pos + k)) != literal.At(k)) return false;
  }
  return true;
}

// The last ending byte in [from, to), or -1: page by page, down from `to`.
FilePos LastEndingIn(Pages& pages, const LineEnds& ends, FilePos from, FilePos to) {
  while (to > from) {
    const PageView view = pages.At(to - 1);
    const FilePos low = std::max(from, view.base);
    const std::ptrdiff_t found =
        ends.FindLastEnd(view.bytes + (low - view.base), static_cast<std::size_t>(to - low));
    if (found >= 0) return low + static_cast<FilePos>(found);
    to = low;
  }
  return -1;
}

// The extent of the line that begins at `start`, its end looked for from
// `from` on (no ending byte lies in [start, from)).
LineExtent ExtentFrom(Pages& pages, const LineEnds& ends, FilePos start, FilePos from, FilePos last) {
  FilePos pos = from;
  while (pos <= last) {
    const PageView view = pages.At(pos);
    const std::uint8_t* found =
        ends.FindEnd(view.bytes + (pos - view.base), view.bytes + (view.end - view.base));
    if (found == nullptr) {
      pos = view.end;
      continue;
    }
    const FilePos ending = view.base + static_cast<FilePos>(found - view.bytes);
    FilePos content_end = ending;
    if (ending > start && ends.Precedes(pages.Masked(ending - 1))) --content_end;
    return {content_end, AfterEnd(pages, ends, ending, last)};
  }
  return {last + 1, last + 1};
}

// A line of the file as the matcher reads it.
class FileLine : public LineText {
 public:
  FileLine(Pages& pages, std::vector<std::uint8_t>& buffer, FilePos start, FilePos end)
      : pages_(pages), buffer_(buffer), start_(start), end_(end) {}

  std::int64_t Length() const override { return end_ - start_; }

  const std::uint8_t* Bytes(std::int64_t from, std::size_t n) override {
    if (n == 0) return buffer_.data();
    const std::uint8_t mask = pages_.Mask();
    FilePos pos = start_ + static_cast<FilePos>(from);
    const FilePos stop = pos + static_cast<FilePos>(n);
    PageView view = pages_.At(pos);
    if (mask == 0xFF && stop <= view.end) return view.bytes + (pos - view.base);
    buffer_.resize(n);
    std::uint8_t* out = buffer_.data();
    for (;;) {
      const FilePos take = std::min(stop, view.end) - pos;
      const std::uint8_t* in = view.bytes + (pos - view.base);
      if (mask == 0xFF) {
        std::memcpy(out, in, static_cast<std::size_t>(take));
      } else {
        for (FilePos i = 0; i < take; ++i) out[i] = static_cast<std::uint8_t>(in[i] & mask);
      }
      out += take;
      pos += take;
      if (pos >= stop) break;
      view = pages_.At(pos);
    }
    return buffer_.data();
  }

 private:
  Pages& pages_;
  std::vector<std::uint8_t>& buffer_;
  FilePos start_;
  FilePos end_;
};

// Matches the line [start, extent.content_end); `backward` takes the
// line's last match. The hit has no line number yet.
RegexHit MatchLine(Pages& pages, LineMatcher& matcher, std::vector<std::uint8_t>& buffer,
                   FilePos start, const LineExtent& extent, bool backward) {
  FileLine text(pages, buffer, start, extent.content_end);
  const LineMatch match = backward ? matcher.Last(text) : matcher.First(text);
  switch (match.kind) {
    case LineMatch::Kind::kNone: return {};
    case LineMatch::Kind::kTooComplex: return {RegexHit::Kind::kTooComplex};
    case LineMatch::Kind::kFound: break;
  }
  return {RegexHit::Kind::kFound, start, 0, start + static_cast<FilePos>(match.begin),
          start + static_cast<FilePos>(match.end)};
}

// The forward scan with a literal: the literal search's fast path finds
// the next place the literal can begin, page by page; the line holding it
// is matched, and the scan goes on after that line. Lines are not counted
// on the way: the found line's number is counted in bulk at the end.
RegexHit ForwardWithLiteral(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                            const SearchPattern& literal, SearchStart start) {
  const LineEnds& ends = scan.Ends();
  const FilePos last = scan.GetLayout().last_pos;
  MatchFinder finder(literal, ends.EndByte());
  Pages pages(scan, cache);
  std::vector<std::uint8_t> buffer;
  FilePos pos = start.pos;
  // The line that holds a candidate begins after the last ending byte
  // before it; it is looked for only at a candidate, back to `seen` (the
  // start of the line the last one was on), so a page with no candidate
  // costs the finder alone, however long its lines.
  FilePos line_start = start.pos;
  while (pos <= last) {
    const PageView view = pages.At(pos);
    const std::uint8_t* here = view.bytes + (pos - view.base);
    const auto n = static_cast<std::size_t>(view.end - pos);
    const std::size_t i = finder.FindStart(here, n);
    if (i == n) {
      pos = view.end;
      continue;
    }
    const FilePos candidate = pos + static_cast<FilePos>(i);
    if (!LiteralAt(pages, literal, candidate, last)) {
      // The finder saw only the literal's first bytes, at the page's end.
      pos = candidate + 1;
      continue;
    }
    const FilePos ending = LastEndingIn(pages, ends, line_start, candidate);
    if (ending >= 0) line_start = AfterEnd(pages, ends, ending, last);
    if (candidate < line_start) {  // on the byte that follows an ending byte
      pos = line_start;
      continue;
    }
    const LineExtent extent = ExtentFrom(pages, ends, line_start, candidate, last);
    RegexHit hit = MatchLine(pages, matcher, buffer, line_start, extent, false);
    if (hit.kind == RegexHit::Kind::kFound) {
      scan.Reset(start.pos);
      hit.line = start.line + static_cast<LineNumber>(scan.SkipTo(line_start));
      return hit;
    }
    if (hit.kind == RegexHit::Kind::kTooComplex) return hit;
    pos = line_start = extent.next;
  }
  return {};
}

}  // namespace

RegexHit RegexScanForward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                          const std::optional<SearchPattern>& prefilter, SearchStart start) {
  if (prefilter) return ForwardWithLiteral(scan, cache, matcher, *prefilter, start);
  const LineEnds& ends = scan.Ends();
  const FilePos last = scan.GetLayout().last_pos;
  Pages pages(scan, cache);
  std::vector<std::uint8_t> buffer;
  FilePos pos = start.pos;
  LineNumber line = start.line;
  while (pos <= last) {
    const LineExtent extent = ExtentFrom(pages, ends, pos, pos, last);
    RegexHit hit = MatchLine(pages, matcher, buffer, pos, extent, false);
    if (hit.kind != RegexHit::Kind::kNone) {
      hit.line = line;
      return hit;
    }
    pos = extent.next;
    ++line;
  }
  return {};
}

RegexHit RegexScanBackward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                           const std::optional<SearchPattern>& prefilter, SearchStart start) {
  const LineEnds& ends = scan.Ends();
  const FilePos last = scan.GetLayout().last_pos;
  Pages pages(scan, cache);
  std::vector<std::uint8_t> buffer;
  FilePos pos = start.pos;  // a byte of the next line to match
  LineNumber line = start.line;
  while (pos >= 0) {
    FilePos line_start = 0;
    pages.Forget();  // the scanner reads below
    if (prefilter) {
      const SearchHit candidate = ScanBackward(scan, cache, *prefilter, {pos, line});
      if (!candidate.found) return {};
      line_start = candidate.line_start;
      line = candidate.line;
    } else {
      // The start of the line holding pos: PrevLine from just after it
      // stops there, whether pos ends its line or not.
      scan.Reset(pos + 1);
      scan.PrevLine();
      line_start = scan.Pos();
    }
    pages.Forget();
    const LineExtent extent = ExtentFrom(pages, ends, line_start, line_start, last);
    RegexHit hit = MatchLine(pages, matcher, buffer, line_start, extent, true);
    if (hit.kind != RegexHit::Kind::kNone) {
      hit.line = line;
      return hit;
    }
    pos = line_start - 1;
    --line;
  }
  return {};
}

}  // namespace fvx
