// The browse loop and the Browser's set-up.
//
// ShellLoop is a small state machine: opening the current file, running the
// Browser, and dispatching the command that ended the run, which either runs
// the Browser again, opens the file again, or ends the loop.
//
// Picking files (F3, F5, F6), the runs over marked files and the file
// chooser as the Browser's file-name hook come with the file pickers; until
// they exist, F3, F5 and F6 leave the view running as a cancelled picker
// does, no files are ever marked, and the Browser's file-name questions are
// plain prompts.
#include "shell/shell_loop.h"

#include <array>

#include "browser/browser.h"
#include "shell/auto_scroll.h"
#include "shell/colors.h"
#include "shell/help.h"
#include "shell/memory_report.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/shell.h"
#include "shell/status_line.h"
#include "dos/dos.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx::shell {

namespace {

struct Binding {
  KeyCode key;
  CommandCode command;
};

// The shell's keys, added in this order to the Browser's command processor;
// a key the Browser already binds is rebound in place.
constexpr std::array<Binding, 19> kShellBindings = {{
    {0x4400, cmdExitProgram},        // F10
    {0x3F00, cmdChangeDirectory},    // F5
    {0x2D00, cmdExitProgram},        // Alt-X
    {0x2300, 106},                   // Alt-H: cmdHexToggle
    {0x0F09, 106},                   // Tab: cmdHexToggle
    {0x3920, 13},                    // Space: cmdDown
    {0x4F00, 23},                    // End: cmdEndOfFile
    {0x4700, 22},                    // Home: cmdTopOfFile
    {0x3D00, cmdPickFile},           // F3
    {0x3C00, 112},                   // F2: cmdNewFile
    {0x3E00, cmdNewMask},            // F4
    {0x3B00, cmdHelp},               // F1
    {0x2400, 100},                   // Alt-J: cmdGotoLine
    {0x4300, cmdMemoryReport},       // F9
    {0x5300, cmdStopMarkedFiles},    // Del
    {0x6400, bcmd::cmdAutoScrollBack},     // Ctrl-F7
    {0x6600, cmdAutoScrollForward},  // Ctrl-F9
    {0x2348, cmdHexSearchUpper},     // H
    {0x2368, cmdHexSearchLower},     // h
}};

constexpr std::array<const char*, 7> kHexExtensions = {"EXE", "COM", "BIN", "OBJ",
                                                       "ARC", "ZIP", "LZH"};

constexpr std::int32_t kBarHigh = 2147483647;

}  // namespace

bool SetupBrowser(Shell& shell) {
  ShellState& state = shell.state;
  for (const Binding& binding : kShellBindings) {
    BrowserCommands().AddKeyBinding(binding.command, binding.key);
  }
  const std::int32_t budget = LargestFreeBlock() - kBrowserReserve;
  if (budget < 0) return false;
  state.browser = Browser::CreateBrowser(
      Rect{1, 3, ScreenCols() - 1, ScreenRows() - 1}, BrowseColors,
      wopt::kDefault, budget);
  if (!state.browser) return false;
  Browser& browser = *state.browser;
  browser.SetLineEndChoice(state.settings.line_ends);
  browser.SetFrameRect(Rect{1, 2, ScreenCols(), ScreenRows() - 1});
  browser.AddFrameScrollBar(BarSide::kRight, 0, kBarHigh, 0xB2, 0xB0);
  browser.SetScrollBarSpan(BarSide::kRight, 1, 0);
  browser.AddFrameScrollBar(BarSide::kTop, 0, kBarHigh, 0xB2, 0xB0);
  state.StatusColors = MessageColors();
  browser.SetStatusHook([&state](Browser& b) { DrawStatus(state, b); });
  browser.SetPromptHook([&state](std::uint16_t id, const std::string& prompt,
                                 bool upper, bool trim, int max_length,
                                 std::string& text) {
    return PromptHook(state, id, prompt, upper, trim, max_length, text);
  });
  browser.SetErrorHandler(
      [&state](int unit, StatusCode& code, const std::string& message) {
        ShowMessage(state, unit, code, message);
      });
  browser.SetFileNameHook(
      [&state](const FileNameRequest& request, std::string& name) {
        return PlainFileNamePrompt(state, request, name);
      });
  if (MouseInstalled()) {
    // The pointer is a diamond (character 4) in the pointer colours.
    const Attr pointer = AttrFor(BrowseColors[kMouseColorsIndex]);
    SetMouseTextCursor(0, static_cast<std::uint16_t>(pointer * 256 + 4));
    BrowserCommands().EnableMouseCommands();
  }
  return true;
}

void ChooseViewMode(Browser& browser, const std::string& name) {
  std::string extension;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.find('\\', dot) == std::string::npos) {
    extension = name.substr(dot + 1, 3);
  }
  bool hex_extension = false;
  for (const char* candidate : kHexExtensions) {
    if (extension == candidate) hex_extension = true;
  }
  if (hex_extension != browser.OptionIsOn(bopt::kHex)) browser.ToggleHex();
}

bool ShellLoop(Shell& shell) {
  ShellState& state = shell.state;
  enum class Step { kOpen, kRun, kEnd };
  StatusCode status = 0;
  Step step = Step::kOpen;
  while (step != Step::kEnd) {
    Browser& browser = *state.browser;
    if (step == Step::kOpen) {
      browser.OpenFile(state.CurrentFile);
      ChooseViewMode(browser, state.CurrentFile);
      status = browser.TakeStatus();
      if (status != 0) return false;
      step = Step::kRun;
    }
    browser.RunWindow();
    const CommandCode command = browser.LastCommand();
    switch (command) {
      case cmdHexSearchUpper:
      case cmdHexSearchLower:
        state.HexSearchMode = true;
        browser.Search(true);
        state.HexSearchMode = false;
        break;
      case bcmd::cmdAutoScrollBack:
      case cmdAutoScrollForward:
        RunAutoScroll(state, browser, command == cmdAutoScrollForward);
        break;
      case cmdMemoryReport:
        MemoryReport(shell);
        step = Step::kOpen;
        break;
      case cmdHelp:
        ShowHelp(state);
        break;
      case cmdQuit:
        // With no marked files to go on to, Esc leaves the view as it is.
        break;
      case cmdExitProgram:
        status = 2;
        step = Step::kEnd;
        break;
      case cmdError:
        step = Step::kEnd;
        break;
      case cmdPickFile:
      case bcmd::cmdPickFileFromStart:
      case cmdChangeDirectory:
        break;
      case cmdNewMask:
        state.WorkName = state.FileMask;
        if (PromptHook(state, 0, kNewMaskPrompt, true, true, 12, state.WorkName)) {
          SetPath(state.FileMask, state.WorkName);
        }
        break;
      default:
        step = Step::kEnd;
        break;
    }
  }
  state.browser->CloseFile();
  if (status == 0) status = state.browser->TakeStatus();
  return status == 0;
}

}  // namespace fvx::shell
