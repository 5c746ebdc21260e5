// A chunk plan for tests: every scan, however short the file, goes in
// chunks of `chunk_bytes` on `workers` threads, with nothing done first on
// the calling thread, so that small fixtures reach the chunk edges.
#pragma once

#include "browser/chunk_scan.h"

namespace fvx::test {

inline ChunkPlan EagerChunkPlan(int workers, FilePos chunk_bytes) {
  ChunkPlan plan;
  plan.workers = workers;
  plan.min_bytes = 0;
  plan.chunk_bytes = chunk_bytes;
  plan.alone_bytes = 0;
  plan.near_bytes = 0;
  return plan;
}

}  // namespace fvx::test
