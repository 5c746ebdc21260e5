// Search: the prompts, the options, where the scan starts, and the view
// after it (search_scan.h does the scanning).
//
// Options, upper-cased, any order: U ignores case, B searches backward, G
// covers the whole file from its start (forward) or its end (backward), R
// reads the text as a regular expression (regex_scan.h); G counts only for
// a search with prompts, so the repeat keys always go on from the view.
// Blanks are ignored; any other letter is told and the options are asked
// again with the answer as typed. R counts in text display only, and never
// for the bytes of the shell's hexadecimal search or its repeats. The
// search that asks only for the text (the keys / and ?) takes the last
// options with B dropped, or with B added, and keeps them for the repeat
// keys. A forward search from the view starts at the second row, so that
// repeating it does not find the hit at the top again; a backward one
// starts at the top row's first byte.
//
// The found line becomes the top row (FoundPos, drawn in FoundColors until
// the next search, file or display mode, with the hit's own bytes apart:
// hit_cells.h) and the view scrolls sideways so that the hit shows. With no hit the view is put back and redrawn before
// "Search string not found" (or, with R, "Pattern too complex") is
// reported; a pattern that does not compile is reported before anything
// moves. The busy note shows from the start of the scan to its end.
//
// Backward with R finds the last match that begins before the view's top:
// the lines above the top line, or from past the last byte (G) every line.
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
#include <memory>
#include <optional>
#include <string>

#include "browser/browser_state.h"
#include "browser/line_matcher.h"
#include "browser/program_text.h"
#include "browser/regex_pattern.h"
#include "browser/regex_prefilter.h"
#include "browser/regex_scan.h"
#include "browser/search_scan.h"
#include "browser/utf8_text.h"

namespace fvx {

namespace {

constexpr int kSearchOptionsMax = 5;

struct SearchOptions {
  bool ignore_case = false;
  bool backward = false;
  bool whole_file = false;
  bool regex = false;
};

// The option letters, upper-cased; blanks are ignored. Any other character
// is not an option, and the first of them is `unknown`.
SearchOptions ReadOptions(const std::string& letters, char* unknown = nullptr) {
  SearchOptions options;
  for (const char letter : letters) {
    switch (UpcaseChar(static_cast<std::uint8_t>(letter))) {
      case 'U': options.ignore_case = true; break;
      case 'B': options.backward = true; break;
      case 'G': options.whole_file = true; break;
      case 'R': options.regex = true; break;
      case ' ': break;
      default:
        if (unknown != nullptr && *unknown == 0) *unknown = letter;
        break;
    }
  }
  return options;
}

}  // namespace

void Browser::Search(bool with_prompts, bool bytes) {
  Guard([&] {
    BrowserState& s = *st_;
    if (with_prompts) {
      // The answers are kept only when both prompts are answered (an empty
      // text, which ends the search at once, is kept as well), so Esc at
      // either leaves everything as it was.
      std::string text;
      if (!AskSearchText(text)) return;
      std::string letters = s.search_options;
      for (;;) {
        if (!AskString(prompt_id::kOptions, "Options: ", false, false, kSearchOptionsMax,
                       letters)) {
          return;
        }
        char unknown = 0;
        ReadOptions(letters, &unknown);
        if (unknown == 0) break;
        // Asked again with the answer as typed, to be mended.
        ReportError(status::kUnknownOption, std::string("Unknown option ") + unknown +
                                                ": U, B, G and R are known");
      }
      s.search_text = text;
      s.search_options = letters.substr(0, kSearchOptionsMax);
      s.search_bytes = bytes;
    }
    SearchWithAnswers(with_prompts);
  });
}

void Browser::SearchWithoutOptions(bool backward) {
  Guard([&] {
    BrowserState& s = *st_;
    std::string text;
    if (!AskSearchText(text)) return;
    std::string letters;
    for (const char letter : s.search_options) {
      if (UpcaseChar(static_cast<std::uint8_t>(letter)) != 'B') letters += letter;
    }
    if (backward) letters = letters.substr(0, kSearchOptionsMax - 1) + "B";
    s.search_text = text;
    s.search_options = letters;
    s.search_bytes = false;
    SearchWithAnswers(true);
  });
}

bool Browser::AskSearchText(std::string& text) {
  BrowserState& s = *st_;
  text = s.search_text;
  if (!AskString(prompt_id::kSearchFor, "Search for: ", false, false, SearchPattern::kMaxLength,
                 text)) {
    return false;
  }
  text = text.substr(0, SearchPattern::kMaxLength);
  if (text.empty()) s.search_text.clear();
  return !text.empty();
}

void Browser::SearchWithAnswers(bool prompted) {
  Guard([&] {
    BrowserState& s = *st_;
    BrowserFileState& f = s.f;
    if (s.search_text.empty()) return;
    // The search reaches the bytes appended since the open.
    RefreshSizeIfGrown();
    SearchOptions options = ReadOptions(s.search_options);
    if (!prompted) options.whole_file = false;
    const bool hex = OptionIsOn(bopt::kHex);
    const bool utf8 = f.charset == Charset::kUtf8;

    // Hex display and byte searches stay literal; a pattern that does not
    // compile leaves the view as it is.
    std::shared_ptr<const RegexPattern> regex;
    if (options.regex && !hex && !s.search_bytes) {
      RegexPattern::Error error;
      regex = RegexPattern::Compile(s.search_text, {options.ignore_case, utf8}, error);
      if (!regex) {
        ReportError(status::kBadPattern, "Bad pattern: " + error.message + " at column " +
                                             std::to_string(error.column));
        return;
      }
    }
    Stoppable([&] {

    NoteDiskRead(true);
    f.found_pos = -1;
    const FilePos saved_pos = f.top_pos;
    const LineNumber saved_line = f.top_line;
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
    // The hit: its line (row) and its bytes [begin, end).
    bool found = false;
    bool too_complex = false;
    FilePos line_start = 0;
    LineNumber line = 0;
    FilePos begin = 0;
    FilePos end = 0;
    if (regex) {
      LineMatcher matcher(regex);
      const std::optional<SearchPattern> prefilter =
          ChoosePrefilter(s.search_text, *regex, s.char_mask);
      RegexHit hit;
      if (!options.backward) {
        hit = RegexScanForward(scan, s.cache, matcher, prefilter, start);
      } else if (start.pos > 0) {
        // Matches that begin before the view's top: in the lines before
        // its top line, or, from past the last byte, up to the last line.
        start = {std::min(start.pos - 1, f.last_pos), static_cast<LineNumber>(start.line - 1)};
        hit = RegexScanBackward(scan, s.cache, matcher, prefilter, start);
      }
      found = hit.kind == RegexHit::Kind::kFound;
      too_complex = hit.kind == RegexHit::Kind::kTooComplex;
      line_start = hit.line_start;
      line = hit.line;
      begin = hit.begin;
      end = hit.end;
    } else {
      const SearchPattern pattern(s.search_text, options.ignore_case, s.char_mask, utf8);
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
      found = hit.found;
      line_start = hit.line_start;
      line = hit.line;
      end = hit.last_byte + 1;
      begin = end - pattern.Length();
    }

    if (!found) {
      f.top_pos = saved_pos;
      f.top_line = saved_line;
      UpdateContents();
      f.busy = 0;
      UpdateStatus();
      ReportError(too_complex ? status::kPatternTooComplex : status::kSearchNotFound);
      return;
    }
    f.found_pos = line_start;
    f.found_begin = begin;
    f.found_end = end;
    f.top_pos = line_start;
    f.top_line = line;
    // Wrapped, the hit's line shows from its first row, and there is no
    // sideways scroll to make.
    ForgetTopRow();
    const bool wrapped = Wraps();
    const int width = TextWidth();
    int offset = f.col_offset;
    if (wrapped) {
      offset = 0;
    } else if (hex) {
      const int row_width = scan.GetLayout().HexRowWidth();
      if (width < row_width) {
        offset = row_width - width;
      } else if (offset + row_width > width) {
        offset = 0;
      }
    } else {
      // The columns before the match and up to its end, from the line's
      // start; the hit is scrolled in from whichever side it lies beyond.
      std::int64_t first = begin - line_start;
      std::int64_t last = end - line_start;
      // Screen columns: walk the line up to the match, no further than the
      // farthest scroll needs.
      const int cap = kMaxColumn + width + 1;
      const bool tabs = OptionIsOn(bopt::kTabs);
      if (ProgramOutputShown()) {
        ResetScanAt(line_start);
        first = ProgramColumnsTo(scan, begin, f.charset, tabs, cap);
        ResetScanAt(line_start);
        last = ProgramColumnsTo(scan, end, f.charset, tabs, cap);
      } else if (utf8) {
        ResetScanAt(line_start);
        first = Utf8ColumnsTo(scan, begin, tabs, cap);
        ResetScanAt(line_start);
        last = Utf8ColumnsTo(scan, end, tabs, cap);
      }
      if (first < offset) {
        offset = static_cast<int>(std::max<std::int64_t>(first, 0));
      } else if (width + offset < last) {
        offset = static_cast<int>(std::min<std::int64_t>(last - width, kMaxColumn));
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
