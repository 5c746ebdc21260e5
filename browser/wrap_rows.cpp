// The table of wrapped rows; see wrap_rows.h.
#include "browser/wrap_rows.h"

namespace fvx {

void WrapRows::Use(const Key& key) {
  if (key == key_) return;
  key_ = key;
  Forget();
}

void WrapRows::Forget() {
  for (Slot& slot : slots_) slot = Slot{};
  clock_ = 0;
}

WrapRows::Line& WrapRows::For(FilePos line_start) {
  ++clock_;
  Slot* oldest = &slots_[0];
  for (Slot& slot : slots_) {
    if (slot.stamp != 0 && slot.line.start == line_start) {
      slot.stamp = clock_;
      return slot.line;
    }
    if (slot.stamp < oldest->stamp) oldest = &slot;
  }
  // The slot's vector keeps its memory for the next line.
  std::vector<FilePos> every = std::move(oldest->line.every);
  every.clear();
  every.push_back(line_start);
  oldest->line = Line{};
  oldest->line.start = line_start;
  oldest->line.every = std::move(every);
  oldest->line.walked = line_start;
  oldest->stamp = clock_;
  return oldest->line;
}

}  // namespace fvx
