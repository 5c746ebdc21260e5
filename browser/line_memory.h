// What the walks have learnt about long lines of the open file, so that a
// walk over a line already walked costs nothing the second time.
//
// A file of one line with no line end (a minified script, a JSON dump)
// would otherwise cost a walk to its end on every redraw: each row is drawn
// from its line's start and then the next line is looked for, a gigabyte
// away. Each entry describes one line: a stretch of positions known to lie
// in it, and what is known of it besides: where it starts, where its ending
// byte is and where the next line starts, and its display width counted
// from a given position. Lines do not overlap, so two stretches that share
// a position are the same line and are merged.
//
// Only walks of kLongWalk bytes or more are noted, so a file of short lines
// leaves the table empty and costs one test per walk. The table holds the
// kEntries lines used last; it is emptied when the file, its line ends or
// the mask change (Scanner::SetLayout, Scanner::ForgetLines).
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/types.h"

namespace fvx {

class LineMemory {
 public:
  static constexpr FilePos kLongWalk = 16 * 1024;
  static constexpr int kEntries = 32;

  struct Line {
    FilePos lo = 0, hi = -1;  // positions known to lie in the line
    FilePos start = -1;       // its first byte, when known (then lo == start)
    FilePos ending = -1;      // its ending byte (the last byte when it has no
                              // line end), when known
    FilePos next = -1;        // with `ending`: the next line's start (or the
                              // position after the last byte)
    FilePos width_from = -1;  // where the widths below were counted from
    int width[2] = {-1, -1};  // display width from there, without and with
                              // tab expansion; -1 when not known
    FilePos end_begin = -1;   // with a width: where the line's end begins
    // The last position of the line that is known.
    FilePos Last() const { return ending >= 0 ? next - 1 : hi; }
  };

  bool Empty() const { return used_ == 0; }
  void Forget();

  // The line that holds `pos`, or nullptr.
  const Line* Holding(FilePos pos);

  // Adds what a walk found out about one line (a Line whose stretch lies in
  // that line), merged with what was known of it.
  void Learn(const Line& found);

 private:
  struct Slot {
    Line line;
    std::uint32_t stamp = 0;  // 0: free
  };
  std::array<Slot, kEntries> slots_{};
  std::uint32_t clock_ = 0;
  int used_ = 0;
};

}  // namespace fvx
