// Status lines: pure formatting of the values, then DrawStatus, which reads
// the values from the Browser and the shell state and writes both rows in the
// status colours.
#include "shell/status_line.h"

#include "browser/browser.h"
#include "shell/auto_scroll.h"
#include "shell/messages.h"
#include "shell/shell_state.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kMaskField = 12;
constexpr ScreenCol kLineNumberColumn = 8;
constexpr std::size_t kLineNumberDigits = 8;  // what fits before "Col:"
constexpr ScreenCol kSizeColumn = 34;
constexpr std::size_t kSizeDigits = 10;       // what fits before "Date:"
constexpr ScreenCol kNoteColumn = 50;
constexpr ScreenCol kDateColumn = 46;         // "Date:" and the date and time after it
constexpr std::size_t kDateTimeWidth = 22;    // up to "Drive"

// Put `number` at `col`; when it is longer than its field of `digits`, the
// rest of the line moves right so that it shows whole.
void PlaceWidening(std::string& line, ScreenCol col, std::size_t digits,
                   const std::string& number) {
  const auto from = static_cast<std::size_t>(col - 1);
  if (number.size() > digits) line.insert(from + digits, number.size() - digits, ' ');
  line.replace(from, number.size(), number);
}

}  // namespace

void PlaceAt(std::string& line, ScreenCol col, const std::string& text) {
  const std::size_t from = static_cast<std::size_t>(col - 1);
  if (line.size() < kLineWidth) line.resize(kLineWidth, ' ');
  for (std::size_t i = 0; i < text.size() && from + i < kLineWidth; ++i) {
    line[from + i] = text[i];
  }
}

std::string TopStatusLine(const TopLineValues& values) {
  std::string line = kTopLineTemplate;
  PlaceAt(line, 21, std::to_string(static_cast<int>(values.col_offset) + 1));
  line[77] = values.drive;
  if (values.activity.empty()) {
    PlaceAt(line, 52, values.date_time);
  } else {
    std::string activity = values.activity;
    activity.resize(kDateTimeWidth, ' ');
    PlaceAt(line, kDateColumn, activity);
  }
  // A number longer than its field moves the rest of the line right, so
  // that it shows whole; the line is then cut at column 80. The size first:
  // the line number's move carries it along.
  PlaceWidening(line, kSizeColumn, kSizeDigits, std::to_string(values.size));
  PlaceWidening(line, kLineNumberColumn, kLineNumberDigits, std::to_string(values.top_line));
  line.resize(kLineWidth);
  return line;
}

std::string BottomStatusLine(const BottomLineValues& values) {
  std::string line(kLineWidth, ' ');
  PlaceAt(line, 2,
          values.member_shown
              ? values.member_name + " => " + values.archive_name
              : values.file_name);
  std::string mask = values.file_mask;
  if (mask.size() < kMaskField) mask.insert(0, kMaskField - mask.size(), ' ');
  PlaceAt(line, 67, mask);
  if (values.files_to_browse > 0) {
    PlaceAt(line, 50, std::to_string(values.files_to_browse) + " files to browse");
  }
  return line;
}

std::string StatusDateTime() {
  return TodayText("mm-dd-yy") + "  " + FormatTime("hh:mmt", NowSeconds());
}

void DrawTopStatusLine(ShellState& state, Browser& browser) {
  TopLineValues top;
  top.top_line = browser.TopLine();
  top.col_offset = browser.ColOffset();
  top.drive = state.CurrentDrive;
  // The Browser opens another file by itself on F2; the size shown follows
  // the file it has open rather than staying that of the file before, and
  // follows that file when it shrinks or grows while viewed.
  if (!browser.FileName().empty() &&
      (browser.FileName() != state.SizedFile || browser.LastPos() != state.SizedLastPos)) {
    state.SizedFile = browser.FileName();
    state.SizedLastPos = browser.LastPos();
    state.CurrentFileSize = browser.LastPos() + 1;
  }
  top.size = state.CurrentFileSize;
  top.date_time = StatusDateTime();
  if (browser.Following()) {
    top.activity = kFollowingLabel;
  } else if (browser.Growing()) {
    top.activity = browser.GrowthLabel();
  }
  WriteAt(TopStatusLine(top), kStatusRow, 1, AttrFor(state.StatusColors));
}

void DrawStatus(ShellState& state, Browser& browser) {
  const Attr attr = AttrFor(state.StatusColors);
  if (state.MouseEnabled) ConfineMouse(1, 2, 80, ScreenRows() - 1);
  if (browser.Busy() != 0) {
    ClearRow(kStatusRow);
    WriteAt(kBusyText, kStatusRow, 1, attr);
    return;
  }
  HideMouseSaving();
  DrawTopStatusLine(state, browser);

  BottomLineValues bottom;
  bottom.member_shown = state.MemberShown;
  bottom.member_name = state.MemberName;
  bottom.archive_name = state.ArchiveName;
  bottom.file_name = browser.FileName();
  bottom.file_mask = state.FileMask;
  bottom.files_to_browse = state.FilesToBrowse;
  std::string line = BottomStatusLine(bottom);
  // A note of follow mode ("File rotated") stands where the count of
  // marked files would.
  if (!browser.Note().empty()) PlaceAt(line, kNoteColumn, browser.Note());
  if (state.MouseEnabled && browser.LastCommand() == cmdMouseSelect) {
    MouseAutoScroll(state, browser);
  }
  // The pointer was hidden above whether or not a mouse is in use; the
  // restore pairs with it on every path.
  RestoreMouse();
  WriteAt(line, ScreenRows(), 1, attr);
}

}  // namespace fvx::shell
