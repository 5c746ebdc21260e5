// Status lines: pure formatting of the values, then DrawStatus, which reads
// the values from the Browser and the shell state and writes both rows in the
// status colours.
#include "shell/status_line.h"

#include <algorithm>
#include <vector>

#include "browser/browser.h"
#include "shell/auto_scroll.h"
#include "shell/messages.h"
#include "shell/shell_state.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"
#include "dos/dos.h"

namespace fvx::shell {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kMaskField = 12;
constexpr ScreenCol kLineNumberColumn = 8;
constexpr std::size_t kLineNumberDigits = 8;  // what fits before "Col:"
constexpr ScreenCol kMaskColumn = 67;
constexpr ScreenCol kCountColumn = 50;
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
  for (std::size_t i = 0; i < text.size() && from + i < line.size(); ++i) {
    line[from + i] = text[i];
  }
}

bool HostNameDiffers(const std::string& dos_path, const std::string& host_path) {
  if (host_path.empty()) return false;
  std::vector<std::string> dos_parts;
  std::vector<std::string> host_parts;
  const auto split = [](const std::string& path, char separator, std::vector<std::string>& parts) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find(separator, start);
      if (end == std::string::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
  };
  const std::size_t colon = dos_path.find(':');
  split(colon == std::string::npos ? dos_path : dos_path.substr(colon + 1), '\\', dos_parts);
  split(host_path, '/', host_parts);
  if (host_parts.size() < dos_parts.size()) return true;
  const std::size_t skip = host_parts.size() - dos_parts.size();
  for (std::size_t i = 0; i < dos_parts.size(); ++i) {
    if (UpcaseString(host_parts[skip + i]) != dos_parts[i]) return true;
  }
  return false;
}

std::string TopStatusLine(const TopLineValues& values) {
  std::string line = kTopLineTemplate;
  const std::string column = std::to_string(static_cast<int>(values.col_offset) + 1);
  PlaceAt(line, 21, column);
  if (values.wrap) PlaceAt(line, 21 + static_cast<int>(column.size()) + 1, "Wrap");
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
  line.resize(std::max<std::size_t>(kLineWidth, static_cast<std::size_t>(values.width)), ' ');
  return line;
}

std::string BottomStatusLine(const BottomLineValues& values) {
  std::string line(std::max<std::size_t>(kLineWidth, static_cast<std::size_t>(values.width)), ' ');
  const std::string name =
      values.member_shown ? values.member_name + " => " + values.archive_name : values.file_name;
  PlaceAt(line, 2, name);
  if (!values.member_shown && !values.host_path.empty() && line.size() > kLineWidth) {
    // After the name when it ends before the fields that follow it (the
    // count from column 50 when there is one, else the mask's field from
    // column 67), else past column 80, where nothing else is.
    const int field = values.files_to_browse > 0 ? kCountColumn : kMaskColumn;
    const int after_name = 2 + static_cast<int>(name.size()) + 2;
    const bool fits = after_name + static_cast<int>(values.host_path.size()) < field;
    PlaceAt(line, fits ? after_name : static_cast<int>(kLineWidth) + 2, values.host_path);
  }
  std::string mask = values.file_mask;
  if (mask.size() < kMaskField) mask.insert(0, kMaskField - mask.size(), ' ');
  PlaceAt(line, kMaskColumn, mask);
  if (values.files_to_browse > 0) {
    PlaceAt(line, kCountColumn, std::to_string(values.files_to_browse) + " files to browse");
  }
  return line;
}

std::string StatusDateTime() {
  return TodayText("mm-dd-yy") + "  " + FormatTime("hh:mmt", NowSeconds());
}

namespace {

// The host path the bottom line shows for `file`, or empty; found once per
// file (the name lookups read directories).
std::string ShownHostPath(ShellState& state, const std::string& file) {
  if (file.empty()) return {};
  if (file != state.HostPathFile) {
    state.HostPathFile = file;
    const std::string host = HostPath(file);
    state.HostPathShown = HostNameDiffers(file, host) ? host : std::string();
  }
  return state.HostPathShown;
}

}  // namespace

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
  top.wrap = browser.Wrapping() && !browser.OptionIsOn(bopt::kHex);
  top.width = ScreenCols();
  if (browser.Following()) {
    top.activity = kFollowingLabel;
  } else if (browser.Growing()) {
    top.activity = browser.GrowthLabel();
  }
  WriteAt(TopStatusLine(top), kStatusRow, 1, AttrFor(state.StatusColors));
}

void DrawStatus(ShellState& state, Browser& browser) {
  const Attr attr = AttrFor(state.StatusColors);
  if (state.MouseEnabled) ConfineMouse(1, 2, ScreenCols(), ScreenRows() - 1);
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
  bottom.width = ScreenCols();
  if (bottom.width > static_cast<int>(kLineWidth) && !state.MemberShown) {
    bottom.host_path = ShownHostPath(state, browser.FileName());
  }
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
