// Where the rows of wrapped lines start, remembered for long lines.
//
// A wrapped line's rows are found by laying it out from its start, one row
// after the other: a row's end depends on the characters before it (tabs,
// wide characters, UTF-8 sequences), so the start of row k cannot be
// computed without the rows before it. Moving down costs one row; moving
// up from the middle of a line would cost a walk from the line's start on
// every key. For a line of a megabyte that walk is what this table saves:
// it keeps every kStride-th row start of the lines walked, so the row
// before any position is found from the nearest start at or below it,
// within kStride rows.
//
// Each entry holds one line: its start and the row starts it knows, in
// order, from the line's first row on without gaps. The table keeps the
// kEntries lines used last; it is emptied whenever the rows would fall
// elsewhere (another width, file, character set, tab setting, mask or
// line-end convention).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/types.h"

namespace fvx {

class WrapRows {
 public:
  static constexpr int kStride = 64;
  static constexpr int kEntries = 4;

  // What the rows depend on besides the file's bytes.
  struct Key {
    int width = 0;
    bool tabs = false;
    bool utf8 = false;
    std::uint8_t mask = 0xFF;
    int line_ends = 0;
    FilePos last_pos = -1;
    friend bool operator==(const Key&, const Key&) = default;
  };
  // Forget everything when `key` differs from the last one given.
  void Use(const Key& key);
  void Forget();

  // The row starts known of the line at `line_start`, every kStride-th
  // (the first is the line's start); `complete` once the walk reached the
  // line's end. Made empty when the line is new to the table.
  struct Line {
    FilePos start = -1;
    std::vector<FilePos> every;   // starts of rows 0, kStride, 2 kStride, ...
    FilePos walked = -1;          // the last row start the walk reached
    std::uint64_t rows_walked = 0;   // its row index
    bool complete = false;
  };
  Line& For(FilePos line_start);

 private:
  struct Slot {
    Line line;
    std::uint32_t stamp = 0;   // 0: free
  };
  Key key_;
  std::array<Slot, kEntries> slots_{};
  std::uint32_t clock_ = 0;
};

}  // namespace fvx
