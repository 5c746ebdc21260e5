// Placing a line at the top of the window: by number (GoToLine), by byte
// position (GoToPosition), and counting the lines.
//
// Line numbers come only from walking: a line's number is the count of
// NextLine steps from position 0, plus 1. GoToLine therefore walks from the
// nearest of three points whose numbers are known (the start, the current
// top, the end once the lines are counted: the position the walk from the
// top numbers last, TopAtCountedEnd). CountLines reads every page once
// and counts line ends in bulk (Scanner::CountLines), giving the number the
// walk would give; GoToPosition counts its way forward the same way up to
// two bytes short of the position (Scanner::SkipTo) and walks the rest.
#include <algorithm>

#include "browser/browser_state.h"

namespace fvx {

void Browser::SetTop(FilePos pos, LineNumber line) {
  Guard([&] {
    st_->f.top_pos = pos;
    st_->f.top_line = line;
    ForgetTopRow();
    ResetScan();
    if (IsCurrentWindow()) UpdateContents();
  });
}

void Browser::CountLines() {
  // Bytes that came since the open are counted too.
  RefreshSizeIfGrown();
  Guard([&] {
    BrowserFileState& f = st_->f;
    if (f.line_count != 0) return;
    if (OptionIsOn(bopt::kHex)) {
      f.line_count = RowNumber(f.last_pos);
      return;
    }
    Stoppable([&] {
      NoteDiskRead(true);
      SyncScan();
      // Assigned only once the walk is whole: an Esc keeps no part count.
      // The count of a file that grew since is extended over what came.
      const BrowserFileState::GrownCount& grown = f.grown;
      if (grown.lines != 0 && grown.mask == st_->char_mask && grown.line_ends == f.line_ends &&
          grown.last_pos <= f.last_pos) {
        f.line_count = st_->scan.ExtendCount(grown.last_pos, grown.lines);
      } else {
        f.line_count = st_->scan.CountLines();
      }
      f.grown = {};
    });
  });
}

void Browser::GoToLine(LineNumber line) {
  Guard([&] { Stoppable([&] {
    BrowserFileState& f = st_->f;
    Scanner& scan = st_->scan;
    LineNumber n = std::max<LineNumber>(line, 1);
    if (f.line_count != 0 && n > f.line_count) n = f.line_count;
    if (OptionIsOn(bopt::kHex)) {
      // Rows past the last are the last (and the product cannot overflow).
      n = std::min(n, RowNumber(f.last_pos));
      const FilePos pos = std::min<FilePos>((n - 1) * RowSize(), f.last_pos);
      const FilePos start = RowStart(pos);
      SetTop(start, RowNumber(start));
      return;
    }
    NoteDiskRead(true);
    const LineNumber t = f.top_line;
    const LineNumber count = f.line_count;
    // On a file the workers can scan, a walk of many lines goes forward,
    // counted on them; only short walks go back line by line.
    const bool far = scan.Parallel(f.last_pos + 1);
    if (far && n < t && t - n > kFarLines) {
      f.top_pos = 0;
      f.top_line = 1;
    } else if (far && n > t && (count == 0 || count - n > kFarLines)) {
      // From the top.
    } else if (n < t && t - n > n && t / 2 > n) {
      f.top_pos = 0;
      f.top_line = 1;
    } else if (count != 0 && n > t && count - n < n && count / 2 < n) {
      TopAtCountedEnd();
    }
    ResetScan();
    scan.line_counter = f.top_line;
    if (n - scan.line_counter > kFarLines && scan.Parallel(f.last_pos + 1 - scan.Pos())) {
      WalkFar(n);
    }
    while (scan.line_counter < n && scan.Pos() < f.last_pos) {
      scan.NextLine();
      ++scan.line_counter;
    }
    while (scan.line_counter > n && scan.Pos() > 0) {
      scan.PrevLine();
      --scan.line_counter;
    }
    SetTop(scan.Pos(), scan.line_counter);
  }); });
}

// Steps a NextLine walk from the scan's position (a line start numbered
// line_counter) towards line n, as far as ends counted on the workers
// show it would go: to the k-th line end ahead (k steps short of n by
// one), from which one NextLine reaches line n; or, when the file ends
// first, two bytes short of the last byte, as WalkToPosition goes. Every
// step of the walk from the line start passes exactly one ending byte,
// the j-th step's at or after the line it starts from, so while those
// lie below the last byte each of them is taken.
void Browser::WalkFar(LineNumber n) {
  BrowserFileState& f = st_->f;
  Scanner& scan = st_->scan;
  const FilePos from = scan.Pos();
  const auto steps = static_cast<std::uint64_t>(n - scan.line_counter);
  const FilePos end = scan.FindNthEnd(steps);
  if (end >= 0 && end < f.last_pos) {
    scan.Reset(end);
    scan.Fetch();
    scan.line_counter = n - 1;
    return;
  }
  scan.Reset(from);
  if (f.last_pos - 2 > from) {
    scan.line_counter = static_cast<LineNumber>(scan.line_counter + scan.SkipTo(f.last_pos - 2));
  }
}

// The walk from the top numbers its last position LineCount: LastPos + 1,
// or LastPos itself when the last line is a single byte. Walks from the
// end start there, so that a line number lands on the same line whether
// the count was known or not. The position is found as EndOfFile(true)
// finds it, one line back from LastPos and one forward.
void Browser::TopAtCountedEnd() {
  BrowserFileState& f = st_->f;
  f.top_pos = f.last_pos;
  f.top_line = f.line_count;
  if (f.last_pos <= 0) return;
  ResetScan();
  st_->scan.PrevLine();
  st_->scan.NextLine();
  f.top_pos = st_->scan.Pos();
}

void Browser::GoToPosition(FilePos pos) {
  BrowserState& s = *st_;
  const bool outermost = s.recovery_depth == 0;
  bool shrank = false;
  {
    RecoveryScope scope(s);
    try {
      Stoppable([&] { WalkToPosition(pos); });
    } catch (const PageReadFailure&) {
      // The walk is lost; TopPos and TopLine are as they were.
    } catch (const FileShrank&) {
      if (!outermost) throw;  // the scope outside reads the size again
      shrank = true;
    }
  }
  s.f.busy = 0;
  UpdateStatus();
  if (shrank) Guard([&] { AfterShortRead(); });
}

void Browser::WalkToPosition(FilePos pos) {
  BrowserState& s = *st_;
  ResetScan();
  pos = std::clamp<FilePos>(pos, 0, std::max<FilePos>(s.f.last_pos, 0));
  if (OptionIsOn(bopt::kHex)) {
    s.f.top_pos = RowStart(pos);
    s.f.top_line = RowNumber(s.f.top_pos);
  } else {
    NoteDiskRead(true);
    Scanner& scan = s.scan;
    scan.line_counter = s.f.top_line;
    if (pos - 2 > scan.Pos()) {
      scan.line_counter = static_cast<LineNumber>(scan.line_counter + scan.SkipTo(pos - 2));
    }
    while (scan.Pos() < pos) {
      scan.NextLine();
      ++scan.line_counter;
    }
    while (scan.Pos() > pos) {
      scan.PrevLine();
      --scan.line_counter;
    }
    s.f.top_pos = scan.Pos();
    s.f.top_line = scan.line_counter;
  }
  ForgetTopRow();
  ResetScan();
}

}  // namespace fvx
