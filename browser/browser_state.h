// The Browser's fields, for the files of browser/ only.
//
// The per-file part is one struct so that OpenFile can reset "everything from
// LastPos on" in one assignment, while the search text and options, the
// hooks, the colours and the page cache survive from one file to the next.
#pragma once

#include <chrono>
#include <array>
#include <string>

#include "browser/browser.h"
#include "browser/page_cache.h"
#include "browser/scanner.h"
#include "browser/wrap_rows.h"
#include "dos/dos.h"

namespace fvx {

struct BrowserFileState {
  // -1 while no file is open (before the first open, after a failed one), so
  // that nothing is read from a closed file.
  FilePos last_pos = -1;    // file size - 1
  FilePos top_pos = 0;      // first byte of the top row
  FilePos bottom_pos = 0;   // first byte of the bottom row
  FilePos found_pos = 0;    // start of the row of the last search hit; -1 none
  FilePos found_begin = 0;  // the hit's bytes: [found_begin, found_end)
  FilePos found_end = 0;
  LineNumber top_line = 0;
  LineNumber line_count = 0;        // 0 = not yet counted
  LineNumber other_line_count = 0;  // the count of the mode not shown
  std::int16_t col_offset = 0;
  // Wrapped lines (text display): the top row may start inside the top
  // line. wrap_row is its start, valid while wrap_line equals top_pos;
  // otherwise the top row is the top line's first row.
  bool wrap = false;
  FilePos wrap_line = -1;
  FilePos wrap_row = -1;
  int wrap_width = 0;       // the text width wrap_row was found at
  // The line-number column (text display).
  bool numbers = false;
  std::array<PositionMark, 10> markers{};
  PositionMark block_begin{0, 0};
  PositionMark block_end{0, 0};
  // How this file's lines end: chosen by OpenFile, switched by the user.
  LineEndStyle line_ends = LineEndStyle::kDos;
  // How this file's text is read: chosen by OpenFile, switched by the user.
  Charset charset = Charset::kCp437;
  // Whether this file's sequences and overstrike show as attributes:
  // chosen by OpenFile, switched by the user.
  bool program_output = false;
  // The text count as it was when the file last grew, for CountLines to
  // extend rather than count again (lines 0: none kept).
  struct GrownCount {
    FilePos last_pos = -1;
    LineNumber lines = 0;
    std::uint8_t mask = 0xFF;
    LineEndStyle line_ends = LineEndStyle::kDos;
  };
  GrownCount grown;
  bool first_page_nul = false;     // the first page holds a NUL byte
  std::uint8_t busy = 0;    // 0 idle, 1 one page read, 255 busy shown
  bool block_shown = false;
  std::string file_name;    // as stored at OpenFile, upper case
};

struct BrowserState {
  BrowserState(ScanHost& host) : source(file), scan(cache, source, host) {}

  PageCache cache;
  DosFile file;
  DosFilePageSource source;
  Scanner scan;
  int recovery_depth = 0;   // armed recovery scopes
  // While a long walk runs (Interruptible), page edges look for an Esc
  // every kEdgesPerKeyCheck pages.
  bool interruptible = false;
  std::uint32_t edges = 0;
  // When a scan on the workers last looked for an Esc (Browser::Waiting).
  std::chrono::steady_clock::time_point last_key_look{};

  int view_width = 0;        // X2 - X1 + 1, the number column included
  int number_width = 0;      // the number column's, drawn last (0: none)
  bool wrap_default = false;     // each file's wrap setting when opened
  bool numbers_default = false;  // each file's number column when opened
  WrapRows wrap_rows;
  // The bottom row of the last full redraw while wrapping, so that a page
  // down starts there without walking the rows again: valid while the top
  // row is still drawn_top (and the layout that of that redraw).
  FilePos drawn_top = -1;
  Browser::RowPlace drawn_bottom;
  std::uint16_t options = 0;
  std::uint8_t char_mask = 0xFF;
  std::uint8_t printer_port = 1;
  std::string default_extension;
  // How OpenFile picks each file's line ends (the user's setting).
  LineEndChoice line_end_choice = LineEndChoice::kAuto;
  // How OpenFile picks each file's character set (the user's setting).
  CharsetChoice charset_choice = CharsetChoice::kAuto;
  // How OpenFile picks whether each file is shown as program output.
  ProgramOutputChoice program_output_choice = ProgramOutputChoice::kAuto;
  std::string last_opened;   // the last file OpenFile opened with success
  PromptHook prompt_hook;
  FileNameHook file_name_hook;
  StatusHook status_hook;
  ColorPair block_colors;
  ColorPair marker_colors;
  ColorPair found_colors;
  // Growth and follow mode (follow.cpp).
  GrowthHook growth;
  bool following = false;
  bool follow_on_run = false;
  std::string note;
  std::string search_text;     // up to 30
  std::string search_options;  // up to 5
  bool search_bytes = false;   // the text came from "Hex bytes: "

  BrowserFileState f;
};

// Arms a recovery scope for its lifetime.
class RecoveryScope {
 public:
  explicit RecoveryScope(BrowserState& state) : depth_(state.recovery_depth) { ++depth_; }
  ~RecoveryScope() { --depth_; }
  RecoveryScope(const RecoveryScope&) = delete;
  RecoveryScope& operator=(const RecoveryScope&) = delete;

 private:
  int& depth_;
};

// Esc stopped a long walk at a page edge; the walk puts the view back.
struct Interrupted {};

// Page edges between two looks for an Esc: 256 pages are 1 MiB, so a walk
// over a few pages (any file of 2 GiB or less that is paged through) never
// looks, and one over gigabytes looks a few thousand times.
inline constexpr std::uint32_t kEdgesPerKeyCheck = 256;
// Between two looks for an Esc while a scan runs on the workers.
inline constexpr std::chrono::milliseconds kKeyLookInterval{5};

// Makes the walks in its lifetime stoppable by Esc (nested ones keep the
// outer's setting).
class Interruptible {
 public:
  explicit Interruptible(BrowserState& state)
      : flag_(state.interruptible), was_(state.interruptible) {
    if (!was_) {
      state.edges = 0;
      state.last_key_look = {};  // the first wait of the walk looks at once
    }
    flag_ = true;
  }
  ~Interruptible() { flag_ = was_; }
  Interruptible(const Interruptible&) = delete;
  Interruptible& operator=(const Interruptible&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A command gave up with a status that stays (a failed open of another
// file): it ends the run like a failed page read, but nothing was read.
struct CommandAbandoned {
  StatusCode status = 0;
};

template <typename Body>
void Browser::Guard(Body&& body) {
  if (st_->recovery_depth > 0) {
    body();
    return;
  }
  RecoveryScope scope(*st_);
  try {
    body();
  } catch (const PageReadFailure&) {
    // Reported already; the status stays for the caller.
  } catch (const CommandAbandoned&) {
    // Likewise.
  } catch (const FileShrank&) {
    AfterShortRead();
  }
}

template <typename Body>
bool Browser::Stoppable(Body&& body) {
  BrowserState& s = *st_;
  if (s.interruptible) {
    body();
    return true;
  }
  const FilePos top = s.f.top_pos;
  const LineNumber line = s.f.top_line;
  const FilePos found = s.f.found_pos;
  try {
    Interruptible stop(s);
    body();
    return true;
  } catch (const Interrupted&) {
    s.f.top_pos = top;
    s.f.top_line = line;
    s.f.found_pos = found;
    ResetScan();
    UpdateContents();
    s.f.busy = 0;
    UpdateStatus();
    return false;
  }
}

}  // namespace fvx
