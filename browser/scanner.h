// The scan cursor: one position in the browsed file and the page that holds
// it, with the steps every walk of the engine is made of.
//
// Bytes are read through a pointer into the current page; the page loader
// runs only when the position leaves that page, so walking a line inside a
// page costs a memchr-class scan, never a call per byte. One position past
// the last byte reads as 0 without touching the file (the past-end byte).
//
// A page that cannot be read (a DOS error) is marked empty, reported through
// the host and thrown as PageReadFailure; the browser's recovery scopes
// catch it. A read that gives fewer bytes than the file's length promised
// (the file shrank under the viewer) is no error of its own: the pages are
// marked empty and FileShrank is thrown, for the Browser to read the size
// again. The scan never reads outside a page buffer.
//
// Every page the scan moves to is a page edge, told to the host (which may
// stop a long walk there by throwing): a check that costs nothing per byte.
//
// Counting in bulk (CountLines, SkipTo) reads the pages the cache lacks in
// runs of consecutive pages, one read per run into the few entries that
// misses would replace first, and counts line ends in the buffers: on a
// large file the kernel's cost per read, not the counting, sets the pace.
// ReadAhead reads a stretch the same way for a walk that does its own
// counting (the search).
//
// Walks over long lines (NextLine, PrevLine, LineWidth) note what they
// found in a small table (line_memory.h) and look there first, so that a
// redraw or a move inside a line already walked does not walk it again: on
// a file of one line with no line end, every key after the first End costs
// what it shows, not the line's length.
//
// Text display: lines end as line_ends.h says, by the open file's
// convention. Hex display: rows of a fixed size starting at multiples of it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "browser/chunk_scan.h"
#include "browser/line_ends.h"
#include "browser/line_memory.h"
#include "browser/page_cache.h"
#include "toolkit/types.h"

namespace fvx {

// A page read failed; the error has been reported already.
struct PageReadFailure {
  DosError error = 0;
};

// A read came up short: the file is shorter than the scan's layout says.
struct FileShrank {};

// What the scanner tells its owner.
class ScanHost {
 public:
  virtual ~ScanHost() = default;
  // A page is about to be read from the file (NoteDiskRead, not forced).
  virtual void DiskRead() = 0;
  // A page was read; the owner may transform its bytes.
  virtual void PageRead(std::uint8_t* buffer, std::uint16_t count) = 0;
  // A page read failed with this DOS error (report "Error reading file").
  virtual void ReadFailed(DosError error) = 0;
  // The scan moves to another page (from a cached one or a read). A host
  // may throw here to stop the walk in progress.
  virtual void PageEdge() {}
  // A long scan is under way on worker threads (chunk_scan.h) and the
  // calling thread waits for it: called at every chunk taken and every few
  // milliseconds. A host may throw here to stop the scan at once.
  virtual void Waiting() { PageEdge(); }
};

class Scanner {
 public:
  // The longest run of pages SkipTo reads at once (a quarter of the cache
  // at most).
  static constexpr int kRunPages = 16;

  Scanner(PageCache& cache, PageSource& source, ScanHost& host)
      : cache_(cache), source_(source), host_(host), chunks_(ChunkPlan::ForThisMachine()) {}

  // How long scans are cut up for the worker threads (chunk_scan.h);
  // this machine's plan unless set (tests set smaller chunks).
  void SetChunkPlan(const ChunkPlan& plan) { chunks_ = plan; }
  const ChunkPlan& GetChunkPlan() const { return chunks_; }
  // Whether a scan of `bytes` ahead runs on the workers: long enough, and
  // a source that can be read from several threads.
  bool Parallel(FilePos bytes) const { return chunks_.Parallel(bytes) && source_.SharedReads(); }
  PageSource& Source() { return source_; }
  ScanHost& Host() { return host_; }

  // What the walks depend on; set before a walk (ResetScan does).
  struct Layout {
    FilePos last_pos = -1;     // position of the last byte
    std::uint8_t mask = 0xFF;  // CharMask
    bool hex = false;          // rows instead of lines
    int row_size = 16;         // bytes per hex row
    LineEndStyle line_ends = LineEndStyle::kDos;

    // Hex digits of a row's offset: 5 in narrow rows; in wide rows 6, or as
    // many as the last offset needs in files of more than 16 MiB (8 up to
    // 4 GiB, more only past it), so that no two rows show the same offset.
    int HexOffsetDigits() const;
    // The width of a hex row's text: 40 (narrow) or 75, and one more for
    // each offset digit past 6.
    int HexRowWidth() const;
  };
  void SetLayout(const Layout& layout);
  const Layout& GetLayout() const { return layout_; }
  // Forget the long lines walked (a new file is open; SetLayout does it
  // when the layout changes).
  void ForgetLines() { memory_.Forget(); }
  const LineEnds& Ends() const { return ends_; }

  // Start at `pos` with no page, so the next Fetch loads one.
  void Reset(FilePos pos);

  // Ch := the byte at Pos, masked (0 past the end). Loads a page when Pos
  // has left the current one. Pre: Pos >= 0.
  std::uint8_t Fetch();
  void Advance() { ++pos_; }
  void StepBack() { --pos_; }

  FilePos Pos() const { return pos_; }
  std::uint8_t Ch() const { return ch_; }
  // The raw byte at Pos, unmasked (hex digits show it). Pre: Pos <= last.
  std::uint8_t RawByte();
  // The line counter walks keep (GoToLine, GoToPosition, block marks).
  LineNumber line_counter = 0;

  // Move to the start of the next line or row; ends at last_pos + 1 at most.
  void NextLine();
  // Move to the start of the previous line or row (the start of the current
  // line from its middle); nothing at 0. In text display it stops only
  // where NextLine would: at 0 or just after a line end.
  void PrevLine();
  // Whether the byte at Pos begins its line's end (text display): the
  // ending byte, or the byte that belongs to the end before it (Unix: CR
  // before LF). Fetches; leaves Pos and Ch as they were.
  bool AtLineEnd();
  // The display width of the line starting at Pos (text), or the row width
  // (hex: HexRowWidth). Leaves Pos at the start of the line's end in text.
  // With a `limit`, a line found wider than it may give any width above
  // it and leave Pos inside the line, after the bytes that made it wider
  // (the edge that only needs to know "wider than can be scrolled to"
  // does not walk a long line to its end).
  int LineWidth(bool expand_tabs, int limit = std::numeric_limits<int>::max());

  // The number of the last line, as walking NextLine from 0 while Pos is
  // below last_pos counts it (text display). Reads each page once and
  // counts its line ends in bulk (SkipTo). Leaves the scan at 0.
  LineNumber CountLines();
  // The same count for a file that grew: `counted` is what CountLines gave
  // when the last byte was at `old_last` (and the bytes up to it are as
  // they were). Counts only the bytes from old_last - 2 on, so a count
  // learned once stays and is extended as the file grows. Leaves the scan
  // at 0.
  LineNumber ExtendCount(FilePos old_last, LineNumber counted);
  // Move Pos forward to `to` (Pre: to <= last_pos + 1, text display) and
  // give the number of line ends in [Pos, to), counted in bulk. For a walk
  // of NextLine steps while Pos < target, with to <= target - 2, each of
  // them is one step, and the walk goes on from `to` to where it would
  // have gone from the last of them.
  std::uint64_t SkipTo(FilePos to);
  // The position of the `k`-th byte (k >= 1) at or after Pos that ends a
  // line (text display), or -1 when fewer than k lie there up to the last
  // byte. On the workers when the stretch is long; Pos is left undefined
  // (Reset before walking on).
  FilePos FindNthEnd(std::uint64_t k);

  // The pages SkipTo reads at once for this cache: a quarter of it, at
  // most kRunPages.
  int RunPages() const;
  // The longest stretch ReadAhead takes: a quarter of the cache, at most
  // kReadAheadPages (longer than SkipTo's runs, as a scan that reads its
  // pages in turn keeps nothing else in the cache warm).
  static constexpr int kReadAheadPages = 32;
  int ReadAheadPages() const;
  // Bring pages first..last into the cache the way SkipTo does, reading
  // the missing ones in runs into the entries misses would replace first,
  // but counting nothing. Pos stays; the current page is dropped (its
  // entry may have been taken), so the next Fetch looks it up again. A
  // scan that wants the bytes of a stretch of pages in turn pays one read
  // per run this way. Pre: 0 <= first <= last, last - first < ReadAheadPages(),
  // every page within the file.
  void ReadAhead(PageNumber first, PageNumber last);

  // The valid bytes of the page holding Pos (loaded as Fetch loads it),
  // cut at the last byte: the file position of the first one and how many.
  // Pre: 0 <= Pos <= last_pos.
  struct PageBytes {
    const std::uint8_t* bytes = nullptr;
    FilePos base = 0;
    FilePos count = 0;
  };
  PageBytes CurrentPage();

  FilePos RowStart(FilePos pos) const;
  LineNumber RowNumber(FilePos pos) const;

 private:
  bool InPage() const {
    const std::int64_t offset = std::int64_t{pos_} - base_;
    return buffer_ != nullptr && offset >= 0 && offset < length_;
  }
  // Load the page holding Pos (Pre: 0 <= Pos <= last_pos).
  void LoadPage();
  // Read `page` from the file into the entry's buffer, or throw.
  void ReadPage(int entry, PageNumber page);
  // Read `first` and the pages after it that the cache lacks, up to
  // `last_page` and one per entry of `entries`, in one read into those
  // entries; the entry now holding `first`, or throw.
  int ReadRun(const std::vector<int>& entries, PageNumber first, PageNumber last_page);
  // Make the entry, holding `page`, the current page.
  void UsePage(int entry, PageNumber page);
  // The valid bytes of the current page from Pos on, bounded by last_pos.
  const std::uint8_t* Here() const { return buffer_ + (pos_ - base_); }
  const std::uint8_t* PageEnd() const;
  void NextTextLine();
  // The first byte at or after Pos that ends a line, searched on the
  // workers through the rest of the file (or last_pos + 1 when none), for
  // a NextLine walk that has gone far without finding one. Pos stays.
  FilePos FarEnd();
  // The last byte below `to` that ends a line, or -1, searched on the
  // workers, for a walk back that has gone far without finding one.
  // Moves Pos.
  FilePos FarEndBelow(FilePos to);
  // SkipTo's count on the workers. Pos moves to `to`. The long lines among
  // the last ones below `to` (within kTailLines bytes) are noted in the
  // line memory on the way, so that the first End, which walks back over
  // them from the end, finds them known.
  std::uint64_t CountInChunks(FilePos to);
  static constexpr FilePos kTailLines = 64 << 20;
  // Note the lines between the consecutive ending bytes `ends` (ascending,
  // all below `to`). Moves Pos.
  void NoteLastLines(const std::vector<FilePos>& ends, FilePos to);
  void PrevTextLine();
  // Notes a long NextLine walk from `from`: the line's ending byte is at
  // `ending` and the next line starts at Pos. Leaves Pos as it was.
  void NoteLineWalked(FilePos from, FilePos ending);
  // The start of the line holding `pos` if a line end lies at most
  // kLookBack bytes before it (or the file starts there); kOnLineBefore
  // when `pos` follows an ending byte (the LF of CR LF), else -1.
  static constexpr FilePos kLookBack = 4096;
  static constexpr FilePos kOnLineBefore = -2;
  FilePos StartNear(FilePos pos);
  // Whether the byte at `pos` follows an ending byte. Leaves Pos.
  bool FollowsEnding(FilePos pos);
  // LineWidth's walk.
  int WalkWidth(bool expand_tabs, int limit);
  // The position of the last ending byte below `pos`, or -1 (Pre: pos <=
  // last_pos + 1). Moves Pos.
  FilePos LastEndBelow(FilePos pos);

  PageCache& cache_;
  PageSource& source_;
  ScanHost& host_;
  Layout layout_;
  LineEnds ends_;
  LineMemory memory_;  // the long lines walked, for this file and layout

  FilePos pos_ = 0;
  const std::uint8_t* buffer_ = nullptr;  // current page, or none
  std::int64_t base_ = 0;                 // file position of its first byte
  std::int32_t length_ = 0;               // its valid bytes
  std::uint8_t ch_ = 0;
  PageSource::Buffers run_buffers_;  // ReadRun's, kept for their memory
  ChunkPlan chunks_;
};

}  // namespace fvx
