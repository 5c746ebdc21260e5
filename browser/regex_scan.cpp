#include "browser/regex_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "browser/chunk_scan.h"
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

// The helpers below take the pages of the cache (Pages) or of a chunk read
// straight from the file (ChunkPages): anything with At, Masked and Mask.

// The first byte of the line after the ending byte at `ending`.
template <class P>
FilePos AfterEnd(P& pages, const LineEnds& ends, FilePos ending, FilePos last) {
  const FilePos next = ending + 1;
  return next <= last && ends.Follows(pages.Masked(next)) ? next + 1 : next;
}

// Whether the whole literal stands at `pos`.
template <class P>
bool LiteralAt(P& pages, const SearchPattern& literal, FilePos pos, FilePos last) {
  const int m = literal.Length();
  if (pos + m - 1 > last) return false;
  for (int k = 0; k < m; ++k) {
    if (literal.Fold(pages.Masked(pos + k)) != literal.At(k)) return false;
  }
  return true;
}

// The last ending byte in [from, to), or -1: page by page, down from `to`.
template <class P>
FilePos LastEndingIn(P& pages, const LineEnds& ends, FilePos from, FilePos to) {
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
template <class P>
LineExtent ExtentFrom(P& pages, const LineEnds& ends, FilePos start, FilePos from, FilePos last) {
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
template <class P>
class FileLine : public LineText {
 public:
  FileLine(P& pages, std::vector<std::uint8_t>& buffer, FilePos start, FilePos end)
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
  P& pages_;
  std::vector<std::uint8_t>& buffer_;
  FilePos start_;
  FilePos end_;
};

// Matches the line [start, extent.content_end); `backward` takes the
// line's last match. The hit has no line number yet.
template <class P>
RegexHit MatchLine(P& pages, LineMatcher& matcher, std::vector<std::uint8_t>& buffer,
                   FilePos start, const LineExtent& extent, bool backward) {
  FileLine<P> text(pages, buffer, start, extent.content_end);
  const LineMatch match = backward ? matcher.Last(text) : matcher.First(text);
  switch (match.kind) {
    case LineMatch::Kind::kNone: return {};
    case LineMatch::Kind::kTooComplex: return {RegexHit::Kind::kTooComplex};
    case LineMatch::Kind::kFound: break;
  }
  return {RegexHit::Kind::kFound, start, 0, start + static_cast<FilePos>(match.begin),
          start + static_cast<FilePos>(match.end)};
}

// The first match in the lines that begin in [from, limit) (`from` is a
// line start), with no line number. With a literal: the literal search's
// fast path finds the next place the literal can begin, page by page, up
// to `stop` (the first line start at or after `limit`); the line holding
// it is matched, and the scan goes on after that line, so a page with no
// candidate costs the finder alone. Without: every line.
template <class P>
RegexHit ForwardLines(P& pages, const LineEnds& ends, LineMatcher& matcher,
                      const SearchPattern* literal, FilePos from, FilePos limit, FilePos stop,
                      FilePos last) {
  std::vector<std::uint8_t> buffer;
  if (literal == nullptr) {
    for (FilePos pos = from; pos <= last && pos < limit;) {
      const LineExtent extent = ExtentFrom(pages, ends, pos, pos, last);
      const RegexHit hit = MatchLine(pages, matcher, buffer, pos, extent, false);
      if (hit.kind != RegexHit::Kind::kNone) return hit;
      pos = extent.next;
    }
    return {};
  }
  MatchFinder finder(*literal, ends.EndByte());
  FilePos pos = from;
  // The line that holds a candidate begins after the last ending byte
  // before it; it is looked for only at a candidate, back to `line_start`
  // (the start of the line the last one was on).
  FilePos line_start = from;
  while (pos <= last && pos < stop && line_start < limit) {
    const PageView view = pages.At(pos);
    const std::uint8_t* here = view.bytes + (pos - view.base);
    const auto n = static_cast<std::size_t>(std::min(view.end, stop) - pos);
    const std::size_t i = finder.FindStart(here, n);
    if (i == n) {
      pos += static_cast<FilePos>(n);
      continue;
    }
    const FilePos candidate = pos + static_cast<FilePos>(i);
    if (!LiteralAt(pages, *literal, candidate, last)) {
      // The finder saw only the literal's first bytes, at the page's end.
      pos = candidate + 1;
      continue;
    }
    const FilePos ending = LastEndingIn(pages, ends, line_start, candidate);
    if (ending >= 0) line_start = AfterEnd(pages, ends, ending, last);
    if (line_start >= limit) break;
    if (candidate < line_start) {  // on the byte that follows an ending byte
      pos = line_start;
      continue;
    }
    const LineExtent extent = ExtentFrom(pages, ends, line_start, candidate, last);
    const RegexHit hit = MatchLine(pages, matcher, buffer, line_start, extent, false);
    if (hit.kind != RegexHit::Kind::kNone) return hit;
    pos = line_start = extent.next;
  }
  return {};
}

// A chunk of the file read straight from it (chunk_scan.h), seen as pages
// are: one view over the chunk's bytes, and a window read from the file
// for the positions outside it (the rest of a line that begins in the
// chunk and goes on past it, the bytes just before it).
class ChunkPages {
 public:
  static constexpr FilePos kWindow = 64 << 10;

  ChunkPages(PageSource& source, const Chunk& chunk, const std::uint8_t* bytes, std::uint8_t mask,
             FilePos last)
      : source_(source), chunk_{bytes, chunk.first, chunk.first + chunk.length},
        mask_(mask), last_(last) {}
  PageView At(FilePos pos) {
    if (chunk_.Holds(pos)) return chunk_;
    if (!window_.Holds(pos)) {
      const FilePos first = pos - pos % kWindow;
      const FilePos end = std::min(first + kWindow, last_ + 1);
      bytes_.resize(static_cast<std::size_t>(kWindow));
      ReadChunkBytes(source_, nullptr, first, bytes_.data(), static_cast<std::size_t>(end - first));
      window_ = {bytes_.data(), first, end};
    }
    return window_;
  }
  std::uint8_t Masked(FilePos pos) { return static_cast<std::uint8_t>(At(pos).At(pos) & mask_); }
  std::uint8_t Mask() const { return mask_; }

 private:
  PageSource& source_;
  PageView chunk_;
  PageView window_;
  std::vector<std::uint8_t> bytes_;
  std::uint8_t mask_;
  FilePos last_;
};

// The first line start at or after `first` (> 0): just after an ending
// byte, past a byte that belongs to its end; last + 1 when none.
template <class P>
FilePos FirstLineStartFrom(P& pages, const LineEnds& ends, FilePos first, FilePos last) {
  if (first >= 2 && ends.EndsLine(pages.Masked(first - 2)) && ends.Follows(pages.Masked(first - 1))) {
    return first;
  }
  const FilePos from = first - 1;  // an ending byte here starts a line at first (or first + 1)
  const LineExtent extent = ExtentFrom(pages, ends, from, from, last);
  return extent.next;
}

// The first line start in the chunk, from its bytes (with `before` bytes
// before it and `after` after): past the first ending byte at or after
// its first byte less one, and past a byte that belongs to that end; or a
// start at its first byte after a whole line end; the chunk's end when no
// line begins in it.
FilePos LineStartIn(const LineEnds& ends, const Chunk& chunk, const std::uint8_t* bytes,
                    std::size_t before, std::size_t after) {
  const auto masked = [&](std::ptrdiff_t i) {
    return static_cast<std::uint8_t>(bytes[i] & ends.Mask());
  };
  const FilePos limit = chunk.first + chunk.length;
  if (before >= 2 && ends.EndsLine(masked(-2)) && ends.Follows(masked(-1))) return chunk.first;
  const std::uint8_t* from = bytes - (before >= 1 ? 1 : 0);
  const std::uint8_t* ending = ends.FindEnd(from, bytes + chunk.length);
  if (ending == nullptr) return limit;
  FilePos start = chunk.first + static_cast<FilePos>(ending - bytes) + 1;
  const std::ptrdiff_t next = ending - bytes + 1;
  if (next < chunk.length + static_cast<std::ptrdiff_t>(after) && ends.Follows(masked(next))) ++start;
  return std::min(start, limit);
}

// The forward scan on the workers: each chunk matches the lines that begin
// in it (reading past its end for the last of them), and counts its line
// ends up to its hit; the first chunk with a hit (or a line too complex)
// gives the answer, its number counted from the chunks before.
RegexHit ChunkedRegexForward(Scanner& scan, const LineMatcher& model, const SearchPattern* literal,
                             SearchStart start) {
  const LineEnds& ends = scan.Ends();
  const FilePos last = scan.GetLayout().last_pos;
  const std::uint8_t mask = scan.GetLayout().mask;
  // Each buffer holds the two bytes before its chunk and one after, so a
  // chunk sees whether a line begins in it.
  ChunkScan chunks(scan.Source(), scan.Host(), scan.GetChunkPlan(), start.pos, last + 1, false, 1,
                   2);
  struct Found {
    RegexHit hit;
    std::uint64_t ends = 0;  // below the hit's line, or in the whole chunk
  };
  std::vector<Found> found(chunks.Chunks());
  const auto work = [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t before,
                        std::size_t after) {
    const FilePos limit = chunk.first + chunk.length;
    const FilePos from = chunk.index == 0 ? start.pos
                                          : LineStartIn(ends, chunk, bytes, before, after);
    Found& result = found[chunk.index];
    if (from >= limit) {  // no line begins here
      result.ends = ends.CountEnds(bytes, static_cast<std::size_t>(chunk.length));
      return false;
    }
    ChunkPages pages(scan.Source(), chunk, bytes, mask, last);
    LineMatcher matcher(model.SharedPattern());
    if (from < limit) {
      const FilePos stop =
          literal == nullptr || limit > last ? last + 1 : FirstLineStartFrom(pages, ends, limit, last);
      result.hit = ForwardLines(pages, ends, matcher, literal, from, limit, stop, last);
    }
    const bool hit = result.hit.kind == RegexHit::Kind::kFound;
    const FilePos below = hit ? result.hit.line_start : limit;
    result.ends = ends.CountEnds(bytes, static_cast<std::size_t>(below - chunk.first));
    return result.hit.kind != RegexHit::Kind::kNone;
  };
  std::uint64_t passed = 0;
  RegexHit answer;
  chunks.Run(work, [&](const Chunk& chunk) {
    const Found& result = found[chunk.index];
    passed += result.ends;
    if (result.hit.kind == RegexHit::Kind::kNone) return false;
    answer = result.hit;
    return true;
  });
  if (answer.kind == RegexHit::Kind::kFound) {
    answer.line = start.line + static_cast<LineNumber>(passed);
  }
  return answer;
}

}  // namespace

RegexHit RegexScanForward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                          const std::optional<SearchPattern>& prefilter, SearchStart start) {
  const FilePos last = scan.GetLayout().last_pos;
  const SearchPattern* literal = prefilter ? &*prefilter : nullptr;
  if (start.pos <= last && scan.Parallel(last + 1 - start.pos)) {
    return ChunkedRegexForward(scan, matcher, literal, start);
  }
  Pages pages(scan, cache);
  RegexHit hit =
      ForwardLines(pages, scan.Ends(), matcher, literal, start.pos, last + 1, last + 1, last);
  if (hit.kind == RegexHit::Kind::kFound) {
    // Lines are not counted on the way: the found line's number is counted
    // in bulk, once.
    scan.Reset(start.pos);
    hit.line = start.line + static_cast<LineNumber>(scan.SkipTo(hit.line_start));
  }
  return hit;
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
