#include "browser/regex_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "browser/page_view.h"

namespace fvx {

namespace {

// Where a line's content ends and the next line begins.
struct LineExtent {
  FilePos content_end = 0;  // past the content's last byte
  FilePos next = 0;         // the next line's first byte (or past the end)
};

// The byte at `pos`, masked. Pre: 0 <= pos <= the last position.
std::uint8_t MaskedAt(Scanner& scan, FilePos pos) {
  scan.Reset(pos);
  return scan.Fetch();
}

// The extent of the line that begins at `start`: on to the next ending
// byte, found a page at a time.
LineExtent ExtentFrom(Scanner& scan, const PageCache& cache, FilePos start) {
  const Scanner::Layout layout = scan.GetLayout();
  const LineEnds& ends = scan.Ends();
  FilePos pos = start;
  while (pos <= layout.last_pos) {
    const PageView view = ViewAt(scan, cache, pos, false);
    const std::uint8_t* from = view.bytes + (pos - view.base);
    const std::uint8_t* stop = view.bytes + (view.end - view.base);
    const std::uint8_t* found = ends.FindEnd(from, stop);
    if (found == nullptr) {
      pos = view.end;
      continue;
    }
    const FilePos ending = view.base + static_cast<FilePos>(found - view.bytes);
    FilePos content_end = ending;
    FilePos next = ending + 1;
    if (next <= layout.last_pos && ends.Follows(MaskedAt(scan, next))) ++next;
    if (ending > start && ends.Precedes(MaskedAt(scan, ending - 1))) --content_end;
    return {content_end, next};
  }
  return {layout.last_pos + 1, layout.last_pos + 1};
}

// A line of the file as the matcher reads it.
class FileLine : public LineText {
 public:
  FileLine(Scanner& scan, const PageCache& cache, std::vector<std::uint8_t>& buffer, FilePos start,
           FilePos end)
      : scan_(scan), cache_(cache), buffer_(buffer), start_(start), end_(end) {}

  std::int64_t Length() const override { return end_ - start_; }

  const std::uint8_t* Bytes(std::int64_t from, std::size_t n) override {
    if (n == 0) return buffer_.data();
    const std::uint8_t mask = scan_.GetLayout().mask;
    FilePos pos = start_ + static_cast<FilePos>(from);
    const FilePos stop = pos + static_cast<FilePos>(n);
    PageView view = ViewAt(scan_, cache_, pos, false);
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
      view = ViewAt(scan_, cache_, pos, false);
    }
    return buffer_.data();
  }

 private:
  Scanner& scan_;
  const PageCache& cache_;
  std::vector<std::uint8_t>& buffer_;
  FilePos start_;
  FilePos end_;
};

// Matches the line that begins at `start`, numbered `line`; `backward`
// takes the line's last match. `extent` is filled in.
RegexHit MatchLine(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                   std::vector<std::uint8_t>& buffer, FilePos start, LineNumber line, bool backward,
                   LineExtent& extent) {
  extent = ExtentFrom(scan, cache, start);
  FileLine text(scan, cache, buffer, start, extent.content_end);
  const LineMatch match = backward ? matcher.Last(text) : matcher.First(text);
  switch (match.kind) {
    case LineMatch::Kind::kNone: return {};
    case LineMatch::Kind::kTooComplex: return {RegexHit::Kind::kTooComplex};
    case LineMatch::Kind::kFound: break;
  }
  return {RegexHit::Kind::kFound, start, line, start + static_cast<FilePos>(match.begin),
          start + static_cast<FilePos>(match.end)};
}

}  // namespace

RegexHit RegexScanForward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                          const std::optional<SearchPattern>& prefilter, SearchStart start) {
  const FilePos last = scan.GetLayout().last_pos;
  std::vector<std::uint8_t> buffer;
  FilePos pos = start.pos;
  LineNumber line = start.line;
  while (pos <= last) {
    if (prefilter) {
      const SearchHit candidate = ScanForward(scan, cache, *prefilter, {pos, line});
      if (!candidate.found) return {};
      pos = candidate.line_start;
      line = candidate.line;
    }
    LineExtent extent;
    const RegexHit hit = MatchLine(scan, cache, matcher, buffer, pos, line, false, extent);
    if (hit.kind != RegexHit::Kind::kNone) return hit;
    pos = extent.next;
    ++line;
  }
  return {};
}

RegexHit RegexScanBackward(Scanner& scan, const PageCache& cache, LineMatcher& matcher,
                           const std::optional<SearchPattern>& prefilter, SearchStart start) {
  std::vector<std::uint8_t> buffer;
  FilePos pos = start.pos;  // a byte of the next line to match
  LineNumber line = start.line;
  while (pos >= 0) {
    FilePos line_start = 0;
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
    LineExtent extent;
    const RegexHit hit = MatchLine(scan, cache, matcher, buffer, line_start, line, true, extent);
    if (hit.kind != RegexHit::Kind::kNone) return hit;
    pos = line_start - 1;
    --line;
  }
  return {};
}

}  // namespace fvx
