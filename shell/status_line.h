// The two status lines around the Browser: row 1 shows line, column, size,
// date and time and the drive; the bottom row the file's name (or the ZIP
// member and its archive), the file mask and the count of marked files still
// to be viewed.
//
// Each line is built from a fixed template by placing values at fixed
// columns; a value replaces the template from its column on and is cut at
// column 80. The bottom line's values are placed name first, then mask,
// then count, so a long name loses its tail to the count from column 50
// and the count text wins over the mask where they meet. On a wider screen
// the fields keep their columns and the line goes on in blanks to the
// screen's edge; the bottom line then also shows the file's host path
// after its DOS name where the two differ (past column 80 when it does not
// end before the fields). While lines wrap, "Wrap" follows the column. On the top line, a line
// number of up to eight digits fits before "Col:"; a longer one moves the
// rest of the line right.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/types.h"

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {

struct ShellState;

inline constexpr char kTopLineTemplate[] =
    " Line:         Col:        Size:             Date:                     Drive C: ";
inline constexpr char kBusyText[] = "Working...please wait...";
inline constexpr char kAutoScrollLabel[] = "Auto Scroll";
inline constexpr ScreenRow kStatusRow = 1;
inline constexpr char kFollowingLabel[] = "Following";
inline constexpr char kReadingLabel[] = "Reading";

// Replace line's characters from column `col` (from 1) on with `text`;
// characters beyond column 80, or beyond the line when it is longer, are
// dropped.
void PlaceAt(std::string& line, ScreenCol col, const std::string& text);

struct TopLineValues {
  LineNumber top_line = 1;
  std::int16_t col_offset = 0;
  char drive = 'C';
  FilePos size = 0;
  std::string date_time;  // "mm-dd-yy  hh:mmt"
  // What the view is doing to a growing file ("Following", "Reading",
  // "Unpacking"), shown in place of the date and time; "" for neither.
  std::string activity;
  bool wrap = false;      // "Wrap" after the column
  int width = 80;         // the screen's
};
std::string TopStatusLine(const TopLineValues& values);

struct BottomLineValues {
  bool member_shown = false;
  std::string member_name;
  std::string archive_name;
  std::string file_name;
  std::string file_mask;
  std::uint16_t files_to_browse = 0;
  // The host path of the file, shown when the screen is wider than 80
  // columns and it names the file otherwise than its DOS name (an alias,
  // another case); empty for none.
  std::string host_path;
  int width = 80;
};

// Whether a host path says more than the DOS path of the same file: a
// component after the drive's differs, ignoring case, from the host's.
bool HostNameDiffers(const std::string& dos_path, const std::string& host_path);
std::string BottomStatusLine(const BottomLineValues& values);

// The date and time as the top line shows them, now.
std::string StatusDateTime();

// Repaint row 1 from the Browser and the state (auto-scroll calls it after
// each step, since the Browser's own hook runs only between its commands).
void DrawTopStatusLine(ShellState& state, Browser& browser);

// The Browser's status hook: repaint both rows (only row 1, with the busy
// text, while the Browser is busy). After a left click it runs the mouse
// auto-scroll while the pointer rests in one of the zones near the ends of
// the text area.
void DrawStatus(ShellState& state, Browser& browser);

}  // namespace fvx::shell
