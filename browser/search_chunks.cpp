// The chunked search of search_chunks.h. Each worker finds candidates with
// its own MatchFinder (it learns which pattern byte the file's bytes fail
// at, so it is not shared) and confirms one by comparing the whole pattern;
// the calling thread adds up the line ends of the chunks before the hit.
#include "browser/search_chunks.h"

#include <deque>
#include <vector>

#include "browser/chunk_scan.h"
#include "browser/search_skip.h"

namespace fvx {

namespace {

// One finder for each thread of a scan, kept from chunk to chunk so that
// what it learns of the file's bytes goes on counting.
class Finders {
 public:
  Finders(const SearchPattern& pattern, std::uint8_t line_end) {
    for (int i = 0; i <= ChunkPlan::kMaxWorkers; ++i) finders_.emplace_back(pattern, line_end);
  }
  MatchFinder& Of(const Chunk& chunk) { return finders_[static_cast<std::size_t>(chunk.worker)]; }

 private:
  std::deque<MatchFinder> finders_;
};

bool WholeMatch(const SearchPattern& pattern, const std::uint8_t* bytes) {
  for (int k = 0; k < pattern.Length(); ++k) {
    if (!pattern.Matches(bytes[k], k)) return false;
  }
  return true;
}

// What a chunk tells going forward: its first occurrence (an offset in the
// chunk, -1 for none) and, below it (or in the whole chunk), how many
// bytes end a line and where the last of them is.
struct ForwardChunk {
  std::ptrdiff_t hit = -1;
  std::uint64_t ends = 0;
  FilePos last_end = -1;
};

std::uint8_t MaskedByte(Scanner& scan, FilePos pos) {
  scan.Reset(pos);
  return scan.Fetch();
}

// The byte at `pos` belongs to the line end just before it (the LF of
// CR LF), and so to the line that end closes.
bool AfterEndingByte(Scanner& scan, FilePos pos) {
  const LineEnds& ends = scan.Ends();
  return pos > 0 && ends.Follows(MaskedByte(scan, pos)) && ends.EndsLine(MaskedByte(scan, pos - 1));
}

}  // namespace

SearchHit ChunkedForward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                         SearchStart start) {
  const Scanner::Layout layout = scan.GetLayout();
  const LineEnds& ends = scan.Ends();
  const int m = pattern.Length();
  ChunkScan chunks(scan.Source(), scan.Host(), scan.GetChunkPlan(), start.pos,
                   layout.last_pos + 1, false, m - 1);
  std::vector<ForwardChunk> found(chunks.Chunks());
  Finders finders(pattern, ends.EndByte());

  const auto work = [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t,
                        std::size_t after) {
    MatchFinder& finder = finders.Of(chunk);
    const auto n = static_cast<std::size_t>(chunk.length);
    const BytesAfter tail{bytes + n, after};
    ForwardChunk& result = found[chunk.index];
    for (std::size_t i = 0; i < n;) {
      const std::size_t at = i + finder.FindStart(bytes + i, n - i, nullptr, tail);
      if (at >= n) break;
      if (at + static_cast<std::size_t>(m) <= n + after && WholeMatch(pattern, bytes + at)) {
        result.hit = static_cast<std::ptrdiff_t>(at);
        break;
      }
      i = at + 1;
    }
    const std::size_t below = result.hit < 0 ? n : static_cast<std::size_t>(result.hit);
    if (!layout.hex) {
      result.ends = ends.CountEnds(bytes, below);
      const std::ptrdiff_t last = ends.FindLastEnd(bytes, below);
      if (last >= 0) result.last_end = chunk.first + static_cast<FilePos>(last);
    }
    return result.hit >= 0;
  };

  std::uint64_t passed = 0;  // line ends below the chunk taken
  FilePos last_end = -1;     // the last of them
  FilePos hit = -1;
  chunks.Run(work, [&](const Chunk& chunk) {
    const ForwardChunk& result = found[chunk.index];
    if (result.hit < 0) {
      passed += result.ends;
      if (result.last_end >= 0) last_end = result.last_end;
      return false;
    }
    hit = chunk.first + static_cast<FilePos>(result.hit);
    passed += result.ends;
    if (result.last_end >= 0) last_end = result.last_end;
    return true;
  });
  if (hit < 0) return {};
  const FilePos last_byte = hit + m - 1;
  if (layout.hex) {
    const FilePos row = layout.row_size;
    const auto line = static_cast<LineNumber>(start.line + (hit / row - start.pos / row));
    return {true, hit - hit % row, line, last_byte};
  }
  // The line of the hit's first byte: one for every line end below it,
  // less the one it belongs to when it follows an ending byte.
  if (hit == start.pos) return {true, start.pos, start.line, last_byte};
  if (AfterEndingByte(scan, hit)) {
    const auto line = static_cast<LineNumber>(start.line + passed - 1);
    FilePos line_start = TextLineStart(scan, cache, hit);
    if (line_start < start.pos) line_start = start.pos;
    return {true, line_start, line, last_byte};
  }
  const auto line = static_cast<LineNumber>(start.line + passed);
  FilePos line_start = start.pos;
  if (last_end >= 0) {
    line_start = last_end + 1;
    if (line_start < hit && ends.Follows(MaskedByte(scan, line_start))) ++line_start;
  }
  return {true, line_start, line, last_byte};
}

namespace {

// What a chunk tells going backward: the end of its last occurrence (an
// offset in the chunk, -1 for none) and how many bytes end a line from
// that occurrence's first byte up (or in the whole chunk).
struct BackwardChunk {
  std::ptrdiff_t hit_end = -1;
  std::uint64_t ends = 0;
};

}  // namespace

SearchHit ChunkedBackward(Scanner& scan, const PageCache& cache, const SearchPattern& pattern,
                          SearchStart start) {
  const Scanner::Layout layout = scan.GetLayout();
  const LineEnds& ends = scan.Ends();
  const int m = pattern.Length();
  // Occurrences end at start.pos at most.
  ChunkScan chunks(scan.Source(), scan.Host(), scan.GetChunkPlan(), 0, start.pos + 1, true, m - 1);
  std::vector<BackwardChunk> found(chunks.Chunks());
  Finders finders(pattern, ends.EndByte());

  const auto work = [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t before,
                        std::size_t) {
    MatchFinder& finder = finders.Of(chunk);
    const std::uint8_t* buffer = bytes - before;
    const std::size_t n = before + static_cast<std::size_t>(chunk.length);
    BackwardChunk& result = found[chunk.index];
    std::size_t from = before;  // the lowest byte the count covers
    for (std::size_t top = n; top > before;) {
      const std::ptrdiff_t at = finder.FindEnd(buffer, top);
      if (at < static_cast<std::ptrdiff_t>(before)) break;
      const std::ptrdiff_t first = at - (m - 1);
      if (first >= 0 && WholeMatch(pattern, buffer + first)) {
        result.hit_end = at - static_cast<std::ptrdiff_t>(before);
        from = static_cast<std::size_t>(first);
        break;
      }
      top = static_cast<std::size_t>(at);
    }
    if (!layout.hex) result.ends = ends.CountEnds(buffer + from, n - from);
    return result.hit_end >= 0;
  };

  std::uint64_t passed = 0;  // line ends above the chunk taken, up to start.pos
  FilePos hit = -1;
  chunks.Run(work, [&](const Chunk& chunk) {
    const BackwardChunk& result = found[chunk.index];
    passed += result.ends;
    if (result.hit_end < 0) return false;
    hit = chunk.first + static_cast<FilePos>(result.hit_end) - (m - 1);
    return true;
  });
  if (hit < 0) return {};
  const FilePos last_byte = hit + m - 1;
  if (layout.hex) {
    const FilePos row = layout.row_size;
    const auto line = static_cast<LineNumber>(start.line - (start.pos / row - hit / row));
    return {true, hit - hit % row, line, last_byte};
  }
  // As the scan on one thread counts: the start's line, and one more when
  // the start is itself at or in a line end; less every ending byte from
  // the hit up to the start; less one when the hit's first byte follows
  // an ending byte.
  const bool start_at_end = ends.EndsLine(MaskedByte(scan, start.pos));
  const bool start_after_end = AfterEndingByte(scan, start.pos);
  const bool hit_after_end = AfterEndingByte(scan, hit);
  const auto line = static_cast<LineNumber>(start.line + (start_at_end ? 1 : 0) +
                                            (start_after_end ? 1 : 0) -
                                            static_cast<LineNumber>(passed) -
                                            (hit_after_end ? 1 : 0));
  return {true, TextLineStart(scan, cache, hit), line, last_byte};
}

}  // namespace fvx
