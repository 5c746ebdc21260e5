/*
 * Overlapping stretches are merged on the way in, so a lookup can stop at the first slot that
 * holds the position. Lookups and additions both draw stamps from one clock, which makes the
 * lowest stamp the slot to reuse. Stamp 0 marks a free slot and so is taken before a used one.
 */
#include "browser/line_memory.h"

#include <algorithm>

namespace fvx {

void LineMemory::Forget() {
  slots_.fill(Slot{});
  used_ = 0;
}

const LineMemory::Line* LineMemory::Holding(FilePos pos) {
  if (used_ == 0) return nullptr;
  for (Slot& slot : slots_) {
    if (slot.stamp != 0 && slot.line.lo <= pos && pos <= slot.line.Last()) {
      slot.stamp = ++clock_;
      return &slot.line;
    }
  }
  return nullptr;
}

void LineMemory::Learn(const Line& found) {
  Line line = found;
  // Every entry that shares a position with the stretch is the same line.
  for (Slot& slot : slots_) {
    if (slot.stamp == 0) continue;
    const Line& old = slot.line;
    if (old.lo > line.Last() || line.lo > old.Last()) continue;
    line.lo = std::min(line.lo, old.lo);
    line.hi = std::max(line.hi, old.hi);
    if (line.start < 0) line.start = old.start;
    // Ending and next travel as a pair, since Last() reads next as soon as ending is known.
    if (line.ending < 0) {
      line.ending = old.ending;
      line.next = old.next;
    }
    if (line.width_from < 0 || line.width_from == old.width_from) {
      for (int tabs = 0; tabs < 2; ++tabs) {
        if (line.width[tabs] < 0) line.width[tabs] = old.width[tabs];
      }
      if (line.width_from < 0) {
        line.width_from = old.width_from;
        line.end_begin = old.end_begin;
      }
    }
    slot = Slot{};
    --used_;
  }
  if (line.start >= 0) line.lo = line.start;
  // The free slot, or the one used longest ago.
  Slot* target = &slots_[0];
  for (Slot& slot : slots_) {
    if (slot.stamp < target->stamp) target = &slot;
  }
  // A full table gives up a counted slot here, so used_ stays at 32.
  if (target->stamp != 0) --used_;
  *target = {line, ++clock_};
  ++used_;
}

}  // namespace fvx
