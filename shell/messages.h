// Messages on the bottom row, the working-note window, and the beeps.
//
// Every message of the program is on the bottom screen row, blanked first,
// followed by ".  Press any key to continue...", a high beep and a wait for
// a key typed after it appeared. Short working notes ("Getting files") show
// in a small framed window in the middle of the screen instead.
#pragma once

#include <memory>
#include <string>

#include "services/shell_services.h"
#include "toolkit/types.h"
#include "toolkit/screen_layout.h"
#include "toolkit/window.h"

namespace fvx::shell {

struct ShellState;

inline constexpr char kMessageSuffix[] = ".  Press any key to continue...";
// In its place when the message and the whole request do not fit the row.
inline constexpr char kShortMessageSuffix[] = ".  Press any key";

// Blank a row in the message colours, the mouse pointer hidden meanwhile.
void ClearRow(ScreenRow row);
// Drop the keys already typed, then wait for one key and read it.
void WaitAnyKey();
// 1200 Hz for 400 ms, and 1400 Hz for 200 ms.
void LowBeep();
void HighBeep();

// The Browser's error handler: show the message on the bottom row and wait.
// Status 1000 (an empty file) ends the program with halt code 119 until a
// file has been on view (ViewRunning); after that it is shown like any
// other. The unit is not used and the code is left as it is.
void ShowMessage(ShellState& state, int unit, StatusCode& code,
                 const std::string& message);

// The working-note window: columns 28 to 52, rows 10 to 12 (centred on a
// wider screen), the text centred on its middle row.
class MessageWindow {
 public:
  static constexpr Rect kArea{28, 10, 52, 12};
  static constexpr std::uint32_t kOptions = 3;

  explicit MessageWindow(const std::string& text);
  ~MessageWindow();  // hides the window, the screen under it comes back

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<ScreenOverlay> overlay_;   // the text, after a resize
};

// Show a note in the shell's one MessageWindow (replacing one shown), and
// take it away again.
void OpenMessageWindow(ShellState& state, const std::string& text);
void CloseMessageWindow(ShellState& state);

}  // namespace fvx::shell
