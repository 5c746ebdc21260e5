// Search: the prompts, the options, where the scan starts, and the view
// after it (search_scan.h does the scanning).
//
// Options, upper-cased, any order: U ignores case, B searches backward, G
// covers the whole file from its start (forward) or its end (backward); G
// counts only for a search with prompts, so the repeat keys always go on
// from the view. The search that asks only for the text (the keys / and
// ?) takes the last options with B dropped, or with B added, and keeps
// them for the repeat keys. A forward search from the view starts at the
// second row, so that repeating it does not find the hit at the top again;
// a backward one starts at the top row's first byte.
//
// The found line becomes the top row (FoundPos, drawn in FoundColors until
// the next search, file or display mode) and the view scrolls sideways so
// that the hit shows. With no hit the view is put back and redrawn before
// "Search string not found" is reported. The busy note shows from the start
// of the scan to its end.
//
// Two details keep a backward scan sound: it never compares the byte past
// the end of the file (that reads as 0 and could complete a match of bytes
// that are not in the file), so from a view past the end it starts at the
// last byte, on the line before the view's; and a whole-file backward
// search in hex display starts at the last byte, not at the last row's
// first byte where the view goes, so the last row's bytes are searched as
// well. The sideways
// scroll a hit asks for stays within 0..999, as every scroll does.
#include <algorithm>

#include "browser/browser_state.h"
#include "browser/program_text.h"
#include "browser/search_scan.h"
#include "browser/utf8_text.h"

namespace fvx {

namespace {

constexpr int kSearchOptionsMax = 5;

struct SearchOptions {
  bool ignore_case = false;
  bool backward = false;
  bool whole_file = false;
};

SearchOptions ReadOptions(const std::string& letters) {
  SearchOptions options;
  for (const char letter : letters) {
    switch (UpcaseChar(static_cast<std::uint8_t>(letter))) {
      case 'U': options.ignore_case = true; break;
      case 'B': options.backward = true; break;
      case 'G': options.whole_file = true; break;
      default: break;
    }
  }
  return options;
}

}  // namespace

void Browser::Search(bool with_prompts) {
  Guard([&] {
    BrowserState& s = *st_;
    if (with_prompts) {
      // The answers are kept only when both prompts are answered (an empty
      // text, which ends the search at once, is kept as well), so Esc at
      // either leaves everything as it was.
      std::string text = s.search_text;
      if (!AskString(prompt_id::kSearchFor, "Search for: ", false, false,
                     SearchPattern::kMaxLength, text)) {
        return;
      }
      text = text.substr(0, SearchPattern::kMaxLength);
      if (text.empty()) {
        s.search_text.clear();
        return;
      }
      std::string letters = s.search_options;
      if (!AskString(prompt_id::kOptions, "Options: ", false, false, kSearchOptionsMax,
                     letters)) {
        return;
      }
      s.search_text = text;
      s.search_options = letters.substr(0, kSearchOptionsMax);
    }
    SearchWithAnswers(with_prompts);
  });
}

void Browser::SearchWithoutOptions(bool backward) {
  Guard([&] {
    BrowserState& s = *st_;
    std::string text = s.search_text;
    if (!AskString(prompt_id::kSearchFor, "Search for: ", false, false,
                   SearchPattern::kMaxLength, text)) {
      return;
    }
    text = text.substr(0, SearchPattern::kMaxLength);
    if (text.empty()) {
      s.search_text.clear();
      return;
    }
    std::string letters;
    for (const char letter : s.search_options) {
      if (UpcaseChar(static_cast<std::uint8_t>(letter)) != 'B') letters += letter;
    }
    if (backward) letters = letters.substr(0, kSearchOptionsMax - 1) + "B";
    s.search_text = text;
    s.search_options = letters;
    SearchWithAnswers(true);
  });
}

void Browser::SearchWithAnswers(bool prompted) {
  Guard([&] {
    BrowserState& s = *st_;
    BrowserFileState& f = s.f;
    if (s.search_text.empty()) return;
    SearchOptions options = ReadOptions(s.search_options);
    if (!prompted) options.whole_file = false;
    Stoppable([&] {

    NoteDiskRead(true);
    f.found_pos = -1;
    const FilePos saved_pos = f.top_pos;
    const LineNumber saved_line = f.top_line;
    const bool hex = OptionIsOn(bopt::kHex);
    if (options.whole_file && options.backward) {
      EndOfFile(true);
    } else if (options.whole_file) {
      f.top_pos = 0;
      f.top_line = 1;
    }

    ResetScan();
    Scanner& scan = s.scan;
    SearchStart start{scan.Pos(), f.top_line};
    if (!options.whole_file && !options.backward) {
      scan.NextLine();
      start = {scan.Pos(), f.top_line + 1};
    }
    const SearchPattern pattern(s.search_text, options.ignore_case, s.char_mask,
                                f.charset == Charset::kUtf8);
    SearchHit hit;
    if (options.backward) {
      if (hex && options.whole_file) start.pos = f.last_pos;
      if (start.pos > f.last_pos) {
        // The view's top is past the last byte, one line after the line
        // that holds the last byte.
        start = {f.last_pos, hex ? start.line : static_cast<LineNumber>(start.line - 1)};
      }
      hit = ScanBackward(scan, s.cache, pattern, start);
    } else {
      hit = ScanForward(scan, s.cache, pattern, start);
    }

    if (!hit.found) {
      f.top_pos = saved_pos;
      f.top_line = saved_line;
      UpdateContents();
      f.busy = 0;
      UpdateStatus();
      ReportError(status::kSearchNotFound);
      return;
    }
    f.found_pos = hit.line_start;
    f.top_pos = hit.line_start;
    f.top_line = hit.line;
    const int width = s.view_width;
    int offset = f.col_offset;
    if (hex) {
      const int row_width = scan.GetLayout().HexRowWidth();
      if (width < row_width) {
        offset = row_width - width;
      } else if (offset + row_width > width) {
        offset = 0;
      }
    } else {
      // The column of the match's last byte, from 1 at the line's start;
      // the hit is scrolled in from whichever side it lies beyond.
      std::int64_t end = std::int64_t{hit.last_byte} - hit.line_start + 1;
      const int m = pattern.Length();
      std::int64_t first = end - m;   // the columns before the match
      // Screen columns: walk the line up to the match, no further than
      // the farthest scroll needs.
      const int cap = kMaxColumn + width + 1;
      const bool tabs = OptionIsOn(bopt::kTabs);
      if (ProgramOutputShown()) {
        ResetScanAt(hit.line_start);
        first = ProgramColumnsTo(scan, hit.last_byte - m + 1, f.charset, tabs, cap);
        ResetScanAt(hit.line_start);
        end = ProgramColumnsTo(scan, hit.last_byte + 1, f.charset, tabs, cap);
      } else if (f.charset == Charset::kUtf8) {
        ResetScanAt(hit.line_start);
        first = Utf8ColumnsTo(scan, hit.last_byte - m + 1, tabs, cap);
        ResetScanAt(hit.line_start);
        end = Utf8ColumnsTo(scan, hit.last_byte + 1, tabs, cap);
      }
      if (first < offset) {
        offset = static_cast<int>(std::max<std::int64_t>(first, 0));
      } else if (width + offset < end) {
        offset = static_cast<int>(std::min<std::int64_t>(end - width, kMaxColumn));
      }
    }
    f.col_offset = static_cast<std::int16_t>(std::clamp(offset, 0, int{kMaxColumn}));
    UpdateContents();
    f.busy = 0;
    UpdateStatus();
    });
  });
}

}  // namespace fvx
