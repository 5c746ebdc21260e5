// The heap as a budget of conventional memory.
//
// The viewer sizes its page cache and its lists from the largest free
// block, as it did under DOS; on Linux the heap is practically endless, so
// the DOS session keeps a budget (655360 bytes or FVX_HEAP) and every block
// of AllocChecked is charged against it. A small budget therefore reaches
// the viewer's out-of-memory paths. Each block carries its size in a header
// in front of it, so FreeAndClear credits exactly what was charged, even
// if a caller passes another size, and a block freed after its session
// ended is simply released.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "dos/dos_state.h"

namespace fvx {

namespace {

// A header the size of the strictest alignment keeps the block aligned.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* AllocChecked(std::size_t bytes) {
  DosState& state = CurrentDosState();
  if (static_cast<std::int64_t>(bytes) > state.heap_budget - state.heap_used) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
  if (raw == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(raw) = bytes;
  state.heap_used += static_cast<std::int64_t>(bytes);
  return raw + kHeader;
}

void FreeAndClear(void*& block, std::size_t /*bytes: the header knows*/) {
  if (block == nullptr) return;
  auto* raw = static_cast<unsigned char*>(block) - kHeader;
  const auto size = static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(raw));
  std::free(raw);
  block = nullptr;
  if (!DosSession::Active()) return;  // the session ended: nothing to credit
  DosState& state = CurrentDosState();
  state.heap_used = std::max<std::int64_t>(0, state.heap_used - size);
}

std::int32_t LargestFreeBlock() {
  const DosState& state = CurrentDosState();
  const std::int64_t free = std::max<std::int64_t>(0, state.heap_budget - state.heap_used);
  return static_cast<std::int32_t>(std::min<std::int64_t>(free, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace fvx
