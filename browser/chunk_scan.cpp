// The worker pool of one long scan (chunk_scan.h).
//
// Workers take chunk numbers from one counter, so the chunks are read in
// about file order and the ones the calling thread waits for come first.
// A chunk's state moves from pending to done (or failed) under the mutex,
// which also hands its result over to the calling thread.
#include "browser/chunk_scan.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "browser/scanner.h"

namespace fvx {

ChunkPlan ChunkPlan::ForThisMachine() {
  ChunkPlan plan;
  const unsigned cores = std::thread::hardware_concurrency();
  plan.workers = std::clamp(static_cast<int>(cores), 1, kMaxWorkers);
  // One core: the calling thread scans as fast as a worker would.
  if (cores <= 1) plan.workers = 0;
  return plan;
}

ScanBuffer::ScanBuffer(std::size_t bytes) : size_(bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  bytes_ = static_cast<std::uint8_t*>(block);
}

ScanBuffer::~ScanBuffer() { munmap(bytes_, size_); }

void ReadChunkBytes(PageSource& source, ScanHost* host, FilePos first, std::uint8_t* buffer,
                    std::size_t count) {
  std::uint32_t got = 0;
  const DosError error =
      source.ReadShared(first, buffer, static_cast<std::uint32_t>(count), got);
  if (error != 0) {
    if (host != nullptr) host->ReadFailed(error);
    throw PageReadFailure{error};
  }
  if (got < count) throw FileShrank{};
}

ChunkScan::ChunkScan(PageSource& source, ScanHost& host, const ChunkPlan& plan, FilePos from,
                     FilePos to, bool backward, FilePos extra, FilePos lead)
    : source_(source), host_(host), plan_(plan), from_(from), to_(std::max(from, to)),
      backward_(backward), extra_(std::min(extra, ChunkPlan::kMaxTail)),
      lead_(backward ? 0 : std::min(lead, ChunkPlan::kMaxTail)) {
  const FilePos size = std::max<FilePos>(plan_.chunk_bytes, 1);
  chunks_ = static_cast<std::size_t>((to_ - from_ + size - 1) / size);
}

Chunk ChunkScan::ChunkAt(std::size_t index) const {
  const FilePos size = std::max<FilePos>(plan_.chunk_bytes, 1);
  const FilePos offset = static_cast<FilePos>(index) * size;
  Chunk chunk;
  chunk.index = index;
  if (backward_) {
    const FilePos high = to_ - offset;
    chunk.first = std::max(from_, high - size);
    chunk.length = high - chunk.first;
  } else {
    chunk.first = from_ + offset;
    chunk.length = std::min(size, to_ - chunk.first);
  }
  return chunk;
}

namespace {

enum class ChunkState : std::uint8_t { kPending, kDone, kShrank, kFailed };

// What the workers and the calling thread share.
struct Shared {
  std::mutex mutex;
  std::condition_variable done;
  std::vector<ChunkState> states;
  std::vector<DosError> errors;  // by chunk, for kFailed
  std::atomic<std::size_t> next{0};
  // No chunk above this one is needed (a chunk at or below it has an
  // answer, or failed).
  std::atomic<std::size_t> last_needed{std::numeric_limits<std::size_t>::max()};
  std::atomic<bool> stop{false};

  void LowerLastNeeded(std::size_t index) {
    std::size_t seen = last_needed.load();
    while (index < seen && !last_needed.compare_exchange_weak(seen, index)) {
    }
  }
};

// The bytes one chunk's buffer holds and where the chunk lies in them.
struct Span {
  FilePos read_first = 0;
  std::size_t read_count = 0;
  std::size_t before = 0;
  std::size_t after = 0;
};

Span SpanOf(const Chunk& chunk, FilePos from, FilePos to, bool backward, FilePos extra,
            FilePos lead) {
  Span span;
  span.read_first = chunk.first;
  if (backward) {
    span.read_first = std::max(from, chunk.first - extra);
    span.before = static_cast<std::size_t>(chunk.first - span.read_first);
  } else {
    span.read_first = std::max(from, chunk.first - lead);
    span.before = static_cast<std::size_t>(chunk.first - span.read_first);
    span.after = static_cast<std::size_t>(std::min(extra, to - (chunk.first + chunk.length)));
  }
  span.read_count = span.before + static_cast<std::size_t>(chunk.length) + span.after;
  return span;
}

// Stops and joins the workers on every way out of Run.
class Workers {
 public:
  explicit Workers(Shared& shared) : shared_(shared) {}
  ~Workers() {
    shared_.stop = true;
    for (std::thread& thread : threads_) thread.join();
  }
  template <typename Body>
  void Start(int count, Body body) {
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) threads_.emplace_back(body);
  }

 private:
  Shared& shared_;
  std::vector<std::thread> threads_;
};

}  // namespace

void ChunkScan::Run(const Work& work, const Take& take) {
  if (chunks_ == 0) return;
  const std::size_t buffer_bytes = static_cast<std::size_t>(
      std::min<FilePos>(std::max<FilePos>(plan_.chunk_bytes, 1), to_ - from_) + extra_ + lead_);
  const int workers = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(std::clamp(plan_.workers, 0, ChunkPlan::kMaxWorkers)),
      chunks_));
  // The first chunks (every chunk, with no workers) on the calling thread:
  // an answer close by (the end of a line a little longer than the walk
  // went, a hit just past the view) then costs a few reads and no threads.
  const std::size_t alone =
      workers == 0 ? chunks_
                   : static_cast<std::size_t>(std::max<FilePos>(
                         plan_.alone_bytes / std::max<FilePos>(plan_.chunk_bytes, 1), 1));
  std::size_t first = 0;
  {
    ScanBuffer buffer(buffer_bytes);
    for (; first < std::min(alone, chunks_); ++first) {
      host_.Waiting();
      const Chunk chunk = ChunkAt(first);
      const Span span = SpanOf(chunk, from_, to_, backward_, extra_, lead_);
      ReadChunkBytes(source_, &host_, span.read_first, buffer.Bytes(), span.read_count);
      try {
        work(chunk, buffer.Bytes() + span.before, span.before, span.after);
      } catch (const PageReadFailure& failure) {
        host_.ReadFailed(failure.error);  // a read of the work's own
        throw;
      }
      if (take(chunk)) return;
    }
  }
  if (first == chunks_) return;

  Shared shared;
  shared.next = first;
  shared.states.assign(chunks_, ChunkState::kPending);
  shared.errors.assign(chunks_, 0);
  Workers pool(shared);
  std::atomic<int> started{0};
  pool.Start(workers, [&] {
    const int worker = ++started;
    try {
      ScanBuffer buffer(buffer_bytes);
      for (;;) {
        const std::size_t i = shared.next.fetch_add(1);
        if (i >= chunks_ || shared.stop || i > shared.last_needed) return;
        Chunk chunk = ChunkAt(i);
        chunk.worker = worker;
        const Span span = SpanOf(chunk, from_, to_, backward_, extra_, lead_);
        std::uint32_t got = 0;
        const DosError error = source_.ReadShared(
            span.read_first, buffer.Bytes(), static_cast<std::uint32_t>(span.read_count), got);
        ChunkState state = ChunkState::kDone;
        DosError failed = error;
        if (error != 0) {
          state = ChunkState::kFailed;
        } else if (got < span.read_count) {
          state = ChunkState::kShrank;
        } else {
          // A work that reads more of the file itself (the rest of a long
          // line) may find it shorter, or failing, too.
          try {
            if (work(chunk, buffer.Bytes() + span.before, span.before, span.after)) {
              shared.LowerLastNeeded(i);
            }
          } catch (const FileShrank&) {
            state = ChunkState::kShrank;
          } catch (const PageReadFailure& failure) {
            state = ChunkState::kFailed;
            failed = failure.error;
          }
        }
        if (state != ChunkState::kDone) shared.LowerLastNeeded(i);
        {
          const std::lock_guard<std::mutex> lock(shared.mutex);
          shared.states[i] = state;
          shared.errors[i] = failed;
        }
        shared.done.notify_all();
      }
    } catch (const std::bad_alloc&) {
      // No buffer: the other workers (or none) go on; the calling thread
      // sees the chunks this one would have taken as failed.
      const std::lock_guard<std::mutex> lock(shared.mutex);
      for (std::size_t i = shared.next.fetch_add(chunks_); i < chunks_; ++i) {
        shared.states[i] = ChunkState::kFailed;
        shared.errors[i] = 8;  // insufficient memory
      }
      shared.done.notify_all();
    }
  });

  for (std::size_t i = first; i < chunks_; ++i) {
    ChunkState state = ChunkState::kPending;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.done.wait_for(lock, std::chrono::milliseconds(10),
                             [&] { return shared.states[i] != ChunkState::kPending; });
        state = shared.states[i];
      }
      host_.Waiting();  // may throw (Esc): the pool stops and joins
      if (state != ChunkState::kPending) break;
    }
    if (state == ChunkState::kShrank) throw FileShrank{};
    if (state == ChunkState::kFailed) {
      host_.ReadFailed(shared.errors[i]);
      throw PageReadFailure{shared.errors[i]};
    }
    if (take(ChunkAt(i))) return;
  }
}

}  // namespace fvx
