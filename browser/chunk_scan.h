// Long scans on all cores: a stretch of the file cut into large chunks,
// each read straight from the file by one of a few worker threads and
// worked on there, the results taken in file order on the calling thread.
//
// Why: a whole-file scan (the first End's line count, a search that finds
// nothing, a jump to a far line) is bounded by memory bandwidth, not by
// one core's speed at counting or comparing. The chunks bypass the page
// cache, which stays the display's: a scan of gigabytes would otherwise
// evict the pages around the view for bytes that are looked at once.
//
// The calling thread works the first chunks itself (2 MiB) before it
// starts any worker, so a scan whose answer lies close by starts no thread.
//
// What each chunk gives is up to the caller: a Work function runs on a
// worker over the chunk's bytes and fills the chunk's result; a Take
// function runs on the calling thread for each chunk in order and says
// when the answer is known (a search takes the first chunk with a hit and
// stops there). The answer is therefore the one a walk in file order
// gives, whatever order the workers finish in.
//
// The workers exist only while one scan runs; there are at most
// min(cores, 8) of them, each with one
// buffer of 256 KiB (at most 1 MiB), so the chunks take at most 8 MiB,
// mapped for the scan and returned to the host when it ends. Small
// buffers cost less to map than they save in reads. While the calling thread waits it asks the host to look for
// Esc (ScanHost::Waiting); whatever that throws ends the scan at once: the
// workers stop before their next chunk and are joined before it leaves.
//
// Reads go through PageSource::ReadShared, which the browsed file does
// with positioned reads (safe from several threads at once). A short read
// means the file shrank: the scan throws FileShrank when it reaches that
// chunk in order, as a sequential walk would; a read error is reported
// through the host and thrown as PageReadFailure the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "browser/page_cache.h"
#include "toolkit/types.h"

namespace fvx {

class ScanHost;

// How long scans are cut up; the Scanner holds one.
struct ChunkPlan {
  // Worker threads a scan may start: 0 keeps every scan on the calling
  // thread. At most kMaxWorkers.
  int workers = 0;
  // Scans of fewer bytes than this stay on the calling thread.
  FilePos min_bytes = 4 << 20;
  // Bytes per chunk (the buffer also holds the bytes a chunk looks past
  // its end, up to kMaxTail).
  FilePos chunk_bytes = (256 << 10) - kMaxTail;
  // A search looks this far from its start through the page cache, on the
  // calling thread, before it scans in chunks.
  FilePos near_bytes = 1 << 20;
  // The calling thread works the chunks of the first this many bytes
  // itself before it starts the workers (at least one chunk).
  FilePos alone_bytes = 2 << 20;
  // A walk to the next or the last line end goes this far through the page
  // cache before it searches the rest in chunks (most lines end well
  // before).
  FilePos far_walk = 64 << 10;

  static constexpr int kMaxWorkers = 8;
  static constexpr FilePos kMaxTail = 4096;

  // The plan for this machine: min(cores, 8) workers.
  static ChunkPlan ForThisMachine();
  bool Parallel(FilePos bytes) const { return workers > 0 && bytes >= min_bytes; }
};

// One chunk: the file bytes [first, first + length). Its buffer also holds
// up to `extra` bytes around it that lie within the scan's stretch: after
// it going forward (and a `lead` before it, when asked), before it going
// backward, so that a match that starts
// (forward) or ends (backward) in the chunk can be checked whole.
struct Chunk {
  std::size_t index = 0;
  FilePos first = 0;
  FilePos length = 0;
  // Who works it: 0 the calling thread, 1 to kMaxWorkers a worker (for
  // state a Work keeps from chunk to chunk, such as what a finder learnt).
  int worker = 0;
};

class ChunkScan {
 public:
  // Runs on a worker: `bytes` points at the chunk's first byte; the
  // `before` bytes below it and the `after` bytes past its end are valid
  // too. The result goes into the caller's own table, indexed by
  // chunk.index. True when the chunk holds an answer, so that no chunk
  // after it need be worked.
  using Work = std::function<bool(const Chunk& chunk, const std::uint8_t* bytes,
                                  std::size_t before, std::size_t after)>;
  // Runs on the calling thread, chunk by chunk in order, once the chunk's
  // Work is done: true when the scan has its answer (no later chunk is
  // taken, and the workers stop).
  using Take = std::function<bool(const Chunk& chunk)>;

  // The stretch [from, to) in chunks of plan.chunk_bytes; forward from
  // `from`, or backward from `to` (chunk 0 is then the highest). Each
  // chunk's buffer holds `extra` bytes more where the stretch has them,
  // and going forward `lead` bytes before it as well. Pre: 0 <= from <=
  // to, extra and lead <= kMaxTail.
  ChunkScan(PageSource& source, ScanHost& host, const ChunkPlan& plan, FilePos from, FilePos to,
            bool backward = false, FilePos extra = 0, FilePos lead = 0);

  std::size_t Chunks() const { return chunks_; }
  Chunk ChunkAt(std::size_t index) const;

  // Work every chunk in turn and take them in order until Take says stop
  // or the chunks run out. Throws what the host's Waiting throws, and
  // FileShrank or PageReadFailure at the chunk whose read failed.
  void Run(const Work& work, const Take& take);

 private:
  PageSource& source_;
  ScanHost& host_;
  ChunkPlan plan_;
  FilePos from_, to_;
  bool backward_;
  FilePos extra_;
  FilePos lead_;
  std::size_t chunks_;
};

// A buffer mapped from the host for one scan, given back when it goes (so
// a scan's chunks never stay in the heap after it).
class ScanBuffer {
 public:
  explicit ScanBuffer(std::size_t bytes);
  ~ScanBuffer();
  ScanBuffer(const ScanBuffer&) = delete;
  ScanBuffer& operator=(const ScanBuffer&) = delete;
  std::uint8_t* Bytes() const { return bytes_; }
  std::size_t Size() const { return size_; }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Read file bytes [first, first + count) into `buffer` through the source's
// shared reads; throws FileShrank when fewer come, or reports the error
// through the host (when there is one: a worker has none, Run reports it)
// and throws PageReadFailure. A Work may read this way too.
void ReadChunkBytes(PageSource& source, ScanHost* host, FilePos first, std::uint8_t* buffer,
                    std::size_t count);

}  // namespace fvx
