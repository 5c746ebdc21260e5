// The scan cursor's steps. Every loop here works on the bytes of the current
// page through a pointer and goes back to Fetch only at a page edge; the
// window of valid bytes is also cut at the file's last byte, so the fast
// scans never look past the end even when a read gave more.
#include "browser/scanner.h"

#include <algorithm>

namespace fvx {

int Scanner::Layout::HexOffsetDigits() const {
  if (row_size == 8) return 5;
  int digits = 6;
  while (digits < 16 && (std::uint64_t(last_pos) >> (4 * digits)) != 0) ++digits;
  return digits;
}

int Scanner::Layout::HexRowWidth() const {
  return row_size == 8 ? 40 : 75 + HexOffsetDigits() - 6;
}

void Scanner::SetLayout(const Layout& layout) {
  if (layout.last_pos != layout_.last_pos || layout.mask != layout_.mask ||
      layout.line_ends != layout_.line_ends) {
    memory_.Forget();
  }
  layout_ = layout;
  ends_ = LineEnds(layout.mask, layout.line_ends);
}

void Scanner::Reset(FilePos pos) {
  pos_ = pos;
  buffer_ = nullptr;
  base_ = 0;
  length_ = 0;
}

std::uint8_t Scanner::Fetch() {
  if (!InPage()) {
    if (pos_ > layout_.last_pos || pos_ < 0) {
      ch_ = 0;  // the past-end byte
      return ch_;
    }
    LoadPage();
  }
  ch_ = static_cast<std::uint8_t>(*Here() & layout_.mask);
  return ch_;
}

std::uint8_t Scanner::RawByte() {
  Fetch();
  return InPage() ? *Here() : 0;
}

void Scanner::LoadPage() {
  host_.PageEdge();
  const auto page = static_cast<PageNumber>(pos_ / kPageSize);
  int entry = cache_.Find(page);
  if (entry < 0) {
    entry = cache_.Victim();
    ReadPage(entry, page);
  }
  UsePage(entry, page);
}

void Scanner::ReadPage(int entry, PageNumber page) {
  host_.DiskRead();
  const std::int64_t start = static_cast<std::int64_t>(page) * kPageSize;
  const auto want = static_cast<std::uint32_t>(
      std::min<std::int64_t>(kPageSize, std::int64_t{layout_.last_pos} + 1 - start));
  std::uint32_t got = 0;
  std::uint8_t* buffer = cache_.Buffer(entry);
  const DosError error = source_.ReadAt(start, buffer, want, got);
  // Fewer bytes than the file's length promised: the file shrank, and the
  // buffer's tail would be some other page's bytes.
  if (error != 0 || got < want) {
    cache_.MarkEmpty(entry);
    buffer_ = nullptr;
    length_ = 0;
    if (error == 0) throw FileShrank{};
    host_.ReadFailed(error);
    throw PageReadFailure{error};
  }
  const auto count = static_cast<std::uint16_t>(std::min(got, want));
  host_.PageRead(buffer, count);
  cache_.Fill(entry, page, count);
}

void Scanner::UsePage(int entry, PageNumber page) {
  cache_.Use(entry);
  buffer_ = cache_.Entry(entry).buffer;
  base_ = static_cast<std::int64_t>(page) * kPageSize;
  length_ = cache_.Entry(entry).byte_count;
}

const std::uint8_t* Scanner::PageEnd() const {
  const std::int64_t valid = std::min<std::int64_t>(
      length_, std::int64_t{layout_.last_pos} + 1 - base_);
  return buffer_ + valid;
}

void Scanner::NextLine() {
  if (!layout_.hex) {
    NextTextLine();
    return;
  }
  pos_ = static_cast<FilePos>(std::min<std::int64_t>(
      std::int64_t{pos_} + layout_.row_size, std::int64_t{layout_.last_pos} + 1));
  Fetch();
}

void Scanner::NextTextLine() {
  if (pos_ > layout_.last_pos) return;
  const FilePos from = pos_;
  if (const LineMemory::Line* known = memory_.Holding(pos_)) {
    if (known->ending >= pos_) {
      pos_ = known->next;
      return;
    }
    // No line end lies before the known stretch's last byte but one (that
    // last byte may be one that belongs to the end after its ending byte).
    if (known->ending < 0) pos_ = std::max(pos_, known->hi - 1);
  }
  FilePos ending = layout_.last_pos;  // with no line end, the walk ends at the last byte
  for (;;) {
    if (pos_ > layout_.last_pos) break;
    if (pos_ - from >= chunks_.far_walk && Parallel(layout_.last_pos + 1 - pos_)) {
      // A long line: the rest of it is searched on the workers.
      const FilePos end = FarEnd();
      if (end > layout_.last_pos) {
        pos_ = layout_.last_pos + 1;
        break;
      }
      ending = end;
      pos_ = ending + 1;
      Fetch();
      if (ends_.Follows(ch_)) Advance();
      break;
    }
    if (!InPage()) Fetch();
    const std::uint8_t* here = Here();
    const std::uint8_t* end = PageEnd();
    const std::uint8_t* hit = ends_.FindEnd(here, end);
    if (hit == nullptr) {
      pos_ += static_cast<FilePos>(end - here);
      continue;
    }
    ending = pos_ + static_cast<FilePos>(hit - here);
    pos_ = ending + 1;
    Fetch();
    if (ends_.Follows(ch_)) Advance();
    break;
  }
  if (pos_ - from >= LineMemory::kLongWalk) NoteLineWalked(from, ending);
}

void Scanner::NoteLineWalked(FilePos from, FilePos ending) {
  const FilePos next = pos_;
  LineMemory::Line line;
  line.start = StartNear(from);
  // A walk from the byte that follows an ending byte (the LF of CR LF)
  // starts on the line before: the line walked begins after it.
  line.lo = line.start >= 0 ? line.start : line.start == kOnLineBefore ? from + 1 : from;
  line.hi = ending;
  line.ending = ending;
  line.next = next;
  memory_.Learn(line);
  Reset(next);
}

bool Scanner::FollowsEnding(FilePos pos) {
  const FilePos saved = pos_;
  bool follows = false;
  if (pos > 0 && pos <= layout_.last_pos) {
    pos_ = pos;
    if (ends_.Follows(Fetch())) {
      pos_ = pos - 1;
      follows = ends_.EndsLine(Fetch());
    }
  }
  pos_ = saved;
  Fetch();
  return follows;
}

FilePos Scanner::StartNear(FilePos pos) {
  const FilePos floor = std::max<FilePos>(pos - kLookBack, 0);
  pos_ = pos;
  // A byte that follows its line's ending byte is on the line that ends.
  if (pos > 0 && ends_.Follows(Fetch())) {
    pos_ = pos - 1;
    if (ends_.EndsLine(Fetch())) return kOnLineBefore;
  }
  for (FilePos below = pos; below > floor;) {
    pos_ = below - 1;
    Fetch();
    const FilePos first = std::max<FilePos>(floor, static_cast<FilePos>(base_));
    const auto count = static_cast<std::size_t>(below - first);
    const std::ptrdiff_t end = ends_.FindLastEnd(buffer_ + (first - base_), count);
    if (end >= 0) {
      FilePos start = first + static_cast<FilePos>(end) + 1;
      pos_ = start;
      if (start < pos && ends_.Follows(Fetch())) ++start;
      return start;
    }
    below = first;
  }
  return floor == 0 ? 0 : -1;
}

void Scanner::PrevLine() {
  if (!layout_.hex) {
    PrevTextLine();
    return;
  }
  pos_ = std::max<FilePos>(pos_ - layout_.row_size, 0);
  Fetch();
}

void Scanner::PrevTextLine() {
  // The start of the line that holds the byte before Pos: just after the
  // last line end below that byte, and past a byte that belongs to that end
  // after it. When the byte before Pos is itself such a byte (the LF of a
  // CR LF), it belongs to the line its end closes, so the line end before
  // that one is taken.
  if (pos_ <= 0) return;
  const FilePos before = pos_ - 1;
  if (const LineMemory::Line* known = memory_.Holding(before); known && known->start >= 0) {
    pos_ = known->start;
    Fetch();
    return;
  }
  FilePos end = LastEndBelow(before);
  if (end >= 0 && end == before - 1) {
    pos_ = before;
    if (ends_.Follows(Fetch())) end = LastEndBelow(end);
  }
  pos_ = end + 1;
  if (end >= 0 && ends_.Follows(Fetch())) Advance();
  Fetch();
  if (before - pos_ + 1 >= LineMemory::kLongWalk) {
    LineMemory::Line line;
    line.start = line.lo = pos_;
    line.hi = before;
    memory_.Learn(line);
  }
}

FilePos Scanner::LastEndBelow(FilePos pos) {
  if (pos <= 0) return -1;
  pos_ = pos - 1;
  Fetch();
  for (;;) {
    const auto offset = static_cast<std::size_t>(pos_ - base_);
    const std::ptrdiff_t stop = ends_.FindLastEnd(buffer_, offset + 1);
    if (stop >= 0) return static_cast<FilePos>(base_ + stop);
    if (base_ == 0) return -1;
    if (pos - base_ >= chunks_.far_walk && Parallel(base_)) return FarEndBelow(base_);
    pos_ = static_cast<FilePos>(base_ - 1);
    Fetch();
  }
}

FilePos Scanner::FarEndBelow(FilePos to) {
  ChunkScan chunks(source_, host_, chunks_, 0, to, true);
  std::vector<FilePos> hits(chunks.Chunks(), -1);
  FilePos end = -1;
  chunks.Run(
      [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t, std::size_t) {
        const std::ptrdiff_t hit =
            ends_.FindLastEnd(bytes, static_cast<std::size_t>(chunk.length));
        if (hit < 0) return false;
        hits[chunk.index] = chunk.first + static_cast<FilePos>(hit);
        return true;
      },
      [&](const Chunk& chunk) {
        if (hits[chunk.index] < 0) return false;
        end = hits[chunk.index];
        return true;
      });
  Reset(std::max<FilePos>(end, 0));
  Fetch();
  return end;
}

bool Scanner::AtLineEnd() {
  const std::uint8_t ch = Fetch();
  if (ends_.EndsLine(ch)) return true;
  if (!ends_.Precedes(ch) || pos_ >= layout_.last_pos) return false;
  Advance();
  const bool before_end = ends_.EndsLine(Fetch());
  StepBack();
  Fetch();
  return before_end;
}

int Scanner::LineWidth(bool expand_tabs, int limit) {
  if (layout_.hex) return layout_.HexRowWidth();
  const FilePos from = pos_;
  const int tabs = expand_tabs ? 1 : 0;
  if (const LineMemory::Line* known = memory_.Holding(from);
      known && known->width_from == from && known->width[tabs] >= 0) {
    const int width = known->width[tabs];
    pos_ = known->end_begin;
    Fetch();
    return width;
  }
  const int width = WalkWidth(expand_tabs, limit);
  // (Not from the byte that follows an ending byte: that is on the line
  // before the one measured; nor a width cut at the limit.)
  if (width <= limit && pos_ - from >= LineMemory::kLongWalk && !FollowsEnding(from)) {
    // Pos is where the line's end begins, or just past the last byte.
    LineMemory::Line line;
    line.lo = from;
    line.hi = pos_ - 1;
    line.width_from = from;
    line.width[tabs] = width;
    line.end_begin = pos_;
    memory_.Learn(line);
  }
  return width;
}

int Scanner::WalkWidth(bool expand_tabs, int limit) {
  int width = 0;
  for (;;) {
    Fetch();
    if (pos_ > layout_.last_pos || width > limit) return width;
    const std::uint8_t* here = Here();
    const std::uint8_t* end = PageEnd();
    const std::uint8_t* p = here;
    for (; p < end; ++p) {
      const auto ch = static_cast<std::uint8_t>(*p & layout_.mask);
      if (ch == 9) {
        width = expand_tabs ? (width / 8 + 1) * 8 : width + 1;
      } else if (ends_.EndsLine(ch) || ends_.Precedes(ch)) {
        break;
      } else {
        ++width;
      }
    }
    pos_ += static_cast<FilePos>(p - here);
    if (p == end) continue;
    if (AtLineEnd()) return width;
    // A CR that no LF follows is a character of the line (the look ahead
    // may have loaded another page, so the scan goes on through Fetch).
    ++width;
    Advance();
  }
}

LineNumber Scanner::CountLines() {
  const FilePos last = layout_.last_pos;
  if (last <= 0) {
    Reset(0);
    return 1;
  }
  // Walking from 0, every line end at a position below last - 2 starts a
  // line below last and so counts one step; one at last - 2 counts unless a
  // byte that belongs to it follows (DOS: LF; the step then ends at last);
  // later ones end the walk at or after last. The first step, from 0, always counts.
  Reset(0);
  std::uint64_t ends = last > 2 ? SkipTo(last - 2) : 0;
  if (last >= 2) {
    pos_ = last - 2;
    const bool end = ends_.EndsLine(Fetch());
    pos_ = last - 1;
    if (end && !ends_.Follows(Fetch())) ++ends;
  }
  Reset(0);
  // At most one line per byte: the count fits, as positions do.
  return static_cast<LineNumber>(2 + ends);
}

LineNumber Scanner::ExtendCount(FilePos old_last, LineNumber counted) {
  const FilePos last = layout_.last_pos;
  // Too short to have counted ends below old_last - 2: count it all.
  if (old_last < 2 || counted < 2 || old_last > last) return CountLines();
  // CountLines is 2, plus the line ends below last - 2, plus one when the
  // byte at last - 2 ends a line that no byte of its end follows. Ends are
  // counted byte by byte, so the count below old_last - 2 is the old one
  // less its own correction, and the stretch up to last - 2 adds to it.
  auto correction = [this](FilePos at) -> std::uint64_t {
    pos_ = at - 2;
    const bool end = ends_.EndsLine(Fetch());
    pos_ = at - 1;
    return end && !ends_.Follows(Fetch()) ? 1 : 0;
  };
  Reset(old_last - 2);
  const std::uint64_t old_correction = correction(old_last);
  std::uint64_t ends = static_cast<std::uint64_t>(counted) - 2 - old_correction;
  Reset(old_last - 2);
  ends += SkipTo(last - 2);
  ends += correction(last);
  Reset(0);
  return static_cast<LineNumber>(2 + ends);
}

std::uint64_t Scanner::SkipTo(FilePos to) {
  // Pages not in the cache are read in runs of consecutive pages, one read
  // per run, into the few entries that misses would replace first: the
  // kernel's cost per read is paid once per run rather than once per page,
  // the walk keeps a small set of buffers hot, and the rest of the cache,
  // the pages around the view among them, stays.
  if (pos_ >= to) return 0;
  if (Parallel(to - pos_)) return CountInChunks(to);
  std::uint64_t ends = 0;
  const auto last_page = static_cast<PageNumber>((to - 1) / kPageSize);
  const std::vector<int> run = cache_.Oldest(RunPages());
  while (pos_ < to) {
    if (!InPage()) {
      host_.PageEdge();
      const auto page = static_cast<PageNumber>(pos_ / kPageSize);
      int entry = cache_.Find(page);
      if (entry < 0) entry = ReadRun(run, page, last_page);
      UsePage(entry, page);
    }
    const std::uint8_t* here = Here();
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(PageEnd() - here, to - pos_));
    ends += ends_.CountEnds(here, count);
    pos_ += static_cast<FilePos>(count);
  }
  return ends;
}

std::uint64_t Scanner::CountInChunks(FilePos to) {
  ChunkScan chunks(source_, host_, chunks_, pos_, to);
  std::vector<std::uint64_t> counts(chunks.Chunks(), 0);
  // The chunks of the stretch's tail also give their last few ending
  // bytes, so that the long lines there are known (NoteLastLines).
  const FilePos tail_from = to - kTailLines;
  const std::size_t first_tail = chunks.Chunks() - std::min(chunks.Chunks(), static_cast<std::size_t>(
      (kTailLines + chunks_.chunk_bytes - 1) / std::max<FilePos>(chunks_.chunk_bytes, 1) + 1));
  std::vector<std::vector<FilePos>> tails(chunks.Chunks() - first_tail);
  std::vector<FilePos> last_ends;
  std::uint64_t ends = 0;
  chunks.Run(
      [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t, std::size_t) {
        auto n = static_cast<std::size_t>(chunk.length);
        counts[chunk.index] = ends_.CountEnds(bytes, n);
        if (chunk.index >= first_tail && chunk.first + chunk.length > tail_from) {
          std::vector<FilePos>& tail = tails[chunk.index - first_tail];
          for (std::ptrdiff_t at; tail.size() < LineMemory::kEntries &&
                                  (at = ends_.FindLastEnd(bytes, n)) >= 0;) {
            tail.push_back(chunk.first + static_cast<FilePos>(at));
            n = static_cast<std::size_t>(at);
          }
        }
        return false;
      },
      [&](const Chunk& chunk) {
        ends += counts[chunk.index];
        if (chunk.index >= first_tail) {
          const std::vector<FilePos>& tail = tails[chunk.index - first_tail];
          last_ends.insert(last_ends.end(), tail.rbegin(), tail.rend());
        }
        return false;
      });
  NoteLastLines(last_ends, to);
  Reset(to);
  return ends;
}

void Scanner::NoteLastLines(const std::vector<FilePos>& ends, FilePos to) {
  // Between two ending bytes e < f with no other between lies one whole
  // line: it starts after e (past a byte that belongs to e's end) and ends
  // at f, as NextLine walks it. Only long ones are worth a table entry.
  const std::size_t keep = std::min<std::size_t>(ends.size(), LineMemory::kEntries);
  for (std::size_t i = ends.size() - keep; i + 1 < ends.size(); ++i) {
    if (ends[i + 1] - ends[i] < LineMemory::kLongWalk || ends[i + 1] + 2 > to) continue;
    LineMemory::Line line;
    pos_ = ends[i] + 1;
    line.start = ends_.Follows(Fetch()) ? pos_ + 1 : pos_;
    line.lo = line.start;
    line.hi = line.ending = ends[i + 1];
    pos_ = ends[i + 1] + 1;
    line.next = ends_.Follows(Fetch()) ? pos_ + 1 : pos_;
    memory_.Learn(line);
  }
}

FilePos Scanner::FindNthEnd(std::uint64_t k) {
  const FilePos from = std::max<FilePos>(pos_, 0);
  const FilePos to = layout_.last_pos + 1;
  if (k == 0 || from >= to) return -1;
  // The chunk that holds the k-th end, and which of its ends that is.
  FilePos first = from;
  FilePos length = to - from;
  std::uint64_t need = k;
  if (Parallel(to - from)) {
    ChunkScan chunks(source_, host_, chunks_, from, to);
    std::vector<std::uint64_t> counts(chunks.Chunks(), 0);
    bool found = false;
    chunks.Run(
        [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t, std::size_t) {
          counts[chunk.index] = ends_.CountEnds(bytes, static_cast<std::size_t>(chunk.length));
          return false;
        },
        [&](const Chunk& chunk) {
          if (counts[chunk.index] < need) {
            need -= counts[chunk.index];
            return false;
          }
          first = chunk.first;
          length = chunk.length;
          found = true;
          return true;
        });
    if (!found) return -1;
    // Its bytes once more, straight from the file.
    ScanBuffer buffer(static_cast<std::size_t>(length));
    ReadChunkBytes(source_, &host_, first, buffer.Bytes(), static_cast<std::size_t>(length));
    const std::uint8_t* end = buffer.Bytes() + length;
    for (const std::uint8_t* p = buffer.Bytes(); (p = ends_.FindEnd(p, end)) != nullptr; ++p) {
      if (--need == 0) return first + static_cast<FilePos>(p - buffer.Bytes());
    }
    return -1;
  }
  // Walk the ends of that stretch page by page.
  for (pos_ = first; pos_ < first + length;) {
    if (!InPage()) Fetch();
    const std::uint8_t* here = Here();
    const std::uint8_t* end =
        here + std::min<std::int64_t>(PageEnd() - here, first + length - pos_);
    for (const std::uint8_t* p = here; (p = ends_.FindEnd(p, end)) != nullptr; ++p) {
      if (--need == 0) return pos_ + static_cast<FilePos>(p - here);
    }
    pos_ += static_cast<FilePos>(end - here);
  }
  return -1;
}

FilePos Scanner::FarEnd() {
  const FilePos from = pos_;
  const FilePos to = layout_.last_pos + 1;
  ChunkScan chunks(source_, host_, chunks_, from, to);
  std::vector<FilePos> hits(chunks.Chunks(), -1);
  FilePos end = to;
  chunks.Run(
      [&](const Chunk& chunk, const std::uint8_t* bytes, std::size_t, std::size_t) {
        const std::uint8_t* hit = ends_.FindEnd(bytes, bytes + chunk.length);
        if (hit == nullptr) return false;
        hits[chunk.index] = chunk.first + static_cast<FilePos>(hit - bytes);
        return true;
      },
      [&](const Chunk& chunk) {
        if (hits[chunk.index] < 0) return false;
        end = hits[chunk.index];
        return true;
      });
  Reset(from);
  return end;
}

int Scanner::RunPages() const { return std::clamp(cache_.Pages() / 4, 1, kRunPages); }

int Scanner::ReadAheadPages() const {
  return std::clamp(cache_.Pages() / 4, 1, kReadAheadPages);
}

void Scanner::ReadAhead(PageNumber first, PageNumber last) {
  // One set of entries serves every run: the stretch is at most one run
  // long, so a later run never overwrites an earlier one's pages.
  // Each page of the stretch counts as used, in order, as SkipTo's walk
  // uses them: pages read and not yet scanned are then never the oldest,
  // so a later read does not take them.
  std::vector<int> run;
  for (PageNumber page = first; page <= last; ++page) {
    int entry = cache_.Find(page);
    if (entry < 0) {
      if (run.empty()) run = cache_.Oldest(ReadAheadPages());
      entry = ReadRun(run, page, last);
    }
    cache_.Use(entry);
  }
  // The run may have taken the current page's entry.
  Reset(pos_);
}

Scanner::PageBytes Scanner::CurrentPage() {
  if (!InPage()) LoadPage();
  return {buffer_, static_cast<FilePos>(base_), static_cast<FilePos>(PageEnd() - buffer_)};
}

int Scanner::ReadRun(const std::vector<int>& entries, PageNumber first, PageNumber last_page) {
  // The run ends at the first page the cache holds: it is counted from
  // there, not read again.
  std::size_t pages = 1;
  while (pages < entries.size() && first + pages <= last_page &&
         cache_.Find(static_cast<PageNumber>(first + pages)) < 0) {
    ++pages;
  }
  const std::int64_t start = static_cast<std::int64_t>(first) * kPageSize;
  run_buffers_.clear();
  std::uint32_t want = 0;
  for (std::size_t i = 0; i < pages; ++i) {
    host_.DiskRead();
    const auto bytes = static_cast<std::uint32_t>(std::min<std::int64_t>(
        kPageSize, std::int64_t{layout_.last_pos} + 1 - start - std::int64_t{want}));
    run_buffers_.emplace_back(cache_.Buffer(entries[i]), bytes);
    want += bytes;
  }
  std::uint32_t got = 0;
  const DosError error = source_.ReadPages(start, run_buffers_, got);
  // As with one page: fewer bytes than the file's length promised means it
  // shrank, and the buffers past the short read hold other pages' bytes.
  if (error != 0 || got < want) {
    for (std::size_t i = 0; i < pages; ++i) cache_.MarkEmpty(entries[i]);
    buffer_ = nullptr;
    length_ = 0;
    if (error == 0) throw FileShrank{};
    host_.ReadFailed(error);
    throw PageReadFailure{error};
  }
  for (std::size_t i = 0; i < pages; ++i) {
    auto* buffer = static_cast<std::uint8_t*>(run_buffers_[i].first);
    const auto count = static_cast<std::uint16_t>(run_buffers_[i].second);
    host_.PageRead(buffer, count);
    cache_.Fill(entries[i], static_cast<PageNumber>(first + i), count);
  }
  return entries[0];
}

FilePos Scanner::RowStart(FilePos pos) const {
  return pos - pos % layout_.row_size;
}

LineNumber Scanner::RowNumber(FilePos pos) const {
  return static_cast<LineNumber>(pos / layout_.row_size + 1);
}

}  // namespace fvx
