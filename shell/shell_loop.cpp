// The browse loop and the Browser's set-up.
//
// ShellLoop is a small state machine: opening the current file, running the
// Browser, and dispatching the command that ended the run, which either runs
// the Browser again, opens the file again, or ends the loop.
//
// F3 and F6 pick another file through the file chooser. Esc with marked
// files still to browse starts the marked-files run: each marked file in
// list order, every command that ends its view moving on to the next (Del
// stops the run), and the command that ended the last view dispatched as
// usual afterwards, so F10 on the last file ends the program.
//
// Once a file is on view, a file that cannot be viewed (empty, missing,
// unreadable) never ends the program: its message has been shown, and the
// view goes back to the file that was open before, or in a marked-files run
// on to the next marked file. Only the first file, at start-up, ends the
// program when it cannot be viewed.
//
// F5 changes directory: the directory tree of the current drive, then the
// file picker in the directory chosen; leaving either without a choice
// leaves the view running.
//
// A ZIP member viewed from the file chooser takes the Browser down and
// builds it anew, so after a chooser the Browser may be another object,
// and the file it names is the member's removed copy: the file to go back
// to is the one on view when the command came.
#include "shell/shell_loop.h"

#include <array>
#include <utility>

#include "browser/browser.h"
#include "filesel/file_chooser.h"
#include "filesel/file_picker.h"
#include "shell/auto_scroll.h"
#include "shell/colors.h"
#include "shell/directory_chooser.h"
#include "shell/help.h"
#include "shell/memory_report.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/shell.h"
#include "shell/standard_input_view.h"
#include "shell/status_line.h"
#include "shell/unpacked_file.h"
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
// a key the Browser already binds is rebound in place. q and Q end the
// program as less ends.
constexpr std::array<Binding, 21> kShellBindings = {{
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
    {0x1071, cmdExitProgram},        // q
    {0x1051, cmdExitProgram},        // Q
}};

constexpr std::array<const char*, 7> kHexExtensions = {"EXE", "COM", "BIN", "OBJ",
                                                       "ARC", "ZIP", "LZH"};

constexpr std::int32_t kBarHigh = 2147483647;
constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlZ = 0x2C1A;

}  // namespace

bool SetupBrowser(Shell& shell) {
  ShellState& state = shell.state;
  for (const Binding& binding : kShellBindings) {
    BrowserCommands().AddKeyBinding(binding.command, binding.key);
  }
  BrowserCommands().AddKeyBinding(cmdUnpackedToggle, kCtrlQ, kCtrlZ);
  const std::int32_t budget = LargestFreeBlock() - kBrowserReserve;
  if (budget < 0) return false;
  state.browser = Browser::CreateBrowser(
      Rect{1, 3, ScreenCols() - 1, ScreenRows() - 1}, BrowseColors,
      wopt::kDefault, budget);
  if (!state.browser) return false;
  Browser& browser = *state.browser;
  browser.SetLineEndChoice(state.settings.line_ends);
  browser.SetCharsetChoice(state.settings.charset);
  browser.SetProgramOutputChoice(state.settings.program_output);
  browser.SetWrapDefault(state.settings.wrap);
  browser.SetLineNumbersDefault(state.settings.line_numbers);
  browser.SetFrameRect(Rect{1, 2, ScreenCols(), ScreenRows() - 1});
  // The view spans the screen between the status lines, at every size.
  browser.SetPlacement([] { return Rect{1, 3, ScreenCols() - 1, ScreenRows() - 1}; });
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
  if (state.chooser) {
    browser.SetFileNameHook(state.chooser->Hook());
  } else {
    browser.SetFileNameHook([&state](const FileNameRequest& request, std::string& name) {
      return PlainFileNamePrompt(state, request, name);
    });
  }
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
  bool hex = false;
  for (const char* candidate : kHexExtensions) {
    if (extension == candidate) hex = true;
  }
  // Linux programs and libraries carry no extension: without one, a NUL in
  // the first page (which text never holds) shows the file as the binary
  // it is.
  if (extension.empty() && browser.LastPos() >= 0 && browser.FirstPageHoldsNul()) hex = true;
  if (hex != browser.OptionIsOn(bopt::kHex)) browser.ToggleHex();
}

FileNameRequest PickFileRequest() {
  return FileNameRequest{.id = 0, .prompt = "", .upper = true, .trim = true,
                         .confirm_overwrite = false, .must_exist = true, .max_length = 1};
}

bool ChooseFile(Shell& shell, std::string& name) {
  return shell.state.chooser && shell.state.chooser->Choose(PickFileRequest(), name);
}

namespace {

// Opens `name` in the Browser with its display mode; false when it cannot
// be viewed (the Browser has shown why). A status left standing by an
// earlier run is not this open's. A window already on the screen still
// shows the file before (or what a picker left), so it is drawn anew. A
// compressed file is unpacked first (unpacked_file.h), and a note on how
// that ended (or on a copy of standard input cut short) comes over its
// first screen. "Size:" then follows the file
// opened: what a picker set for a pick that could not be viewed is not the
// size of the file that came back.
bool OpenAndChoose(ShellState& state, Browser& browser, const std::string& name,
                   StatusCode* failure = nullptr) {
  browser.TakeStatus();
  browser.SetGrowthHook({});  // the copy it watched may go now
  PrepareToOpen(state, name);
  browser.OpenFile(name);
  ChooseViewMode(browser, name);
  std::string note = std::exchange(state.unpack_note, std::string());
  if (note.empty()) note = std::exchange(state.StartNote, std::string());
  if (const StatusCode status = browser.TakeStatus(); status != 0) {
    if (failure != nullptr) *failure = status;
    return false;
  }
  state.SizedFile.clear();
  // A file a copy still writes is shown as it grows.
  WatchStandardInput(state, browser);
  WatchUnpacking(state, browser);
  if (browser.IsShown()) browser.UpdateContents();
  if (!note.empty()) {
    browser.ShowWindow();
    browser.EndBusy();
    browser.UpdateStatus();
    StatusCode code = 0;
    ShowMessage(state, 0, code, note);
  }
  return true;
}

// Opens CurrentFile. When a file was on view before (`before`, empty at
// start-up) and this one cannot be viewed, the one before comes back (and
// becomes CurrentFile again).
bool OpenForView(ShellState& state, Browser& browser, const std::string& before) {
  StatusCode failure = 0;
  if (OpenAndChoose(state, browser, state.CurrentFile, &failure)) {
    state.ViewRunning = true;
    return true;
  }
  if (before.empty() || before == UpcaseString(state.CurrentFile)) {
    // Nothing to go back to: the program ends, and says why on standard
    // error once the terminal is back.
    state.failed_file = browser.FileName();
    state.failed_status = failure;
    return false;
  }
  SetPath(state.CurrentFile, before);
  return OpenAndChoose(state, browser, before);
}

// Runs the Browser on the file it has open until a command ends the run.
// When the Browser's own "New file: " named a file it could not view (the
// message is shown, and nothing is open), the file that was on view at that
// command (which an earlier "New file: " of the same run may have opened)
// comes back and runs again. False when even that cannot be opened.
bool RunView(ShellState& state, Browser& browser, CommandCode& command) {
  for (;;) {
    browser.RunWindow();
    command = browser.LastCommand();
    if (command != cmdError || browser.LastPos() >= 0 || !state.ViewRunning) return true;
    const std::string on_view = browser.LastOpenedFile();
    if (on_view.empty()) return true;
    SetPath(state.CurrentFile, on_view);
    if (!OpenAndChoose(state, browser, on_view)) return false;
  }
}

struct MarkedRunEnd {
  bool viewing = true;    // a file is open in the Browser
  bool stopped = false;   // Del ended the run
  CommandCode command = cmdQuit;   // to dispatch afterwards
};

// The marked-files run: the FilePicker's marked entries in list order, one
// view each. A file that cannot be viewed is passed over; when the last one
// could not be, the file viewed before it comes back and the run ends as
// Esc would have.
MarkedRunEnd BrowseMarkedFiles(ShellState& state, Browser& browser) {
  FilePicker& picker = *state.file_picker;
  MarkedRunEnd end;
  std::string viewed = browser.FileName();
  bool last_shown = true;
  int position = 0;
  picker.FirstMarked(position);
  while (position <= picker.Count() && state.FilesToBrowse > 0) {
    browser.CloseFile();
    SetPath(state.CurrentFile, DirPrefix(state.CurrentDir) + picker.EntryName(position));
    --state.FilesToBrowse;
    last_shown = OpenAndChoose(state, browser, state.CurrentFile);
    if (last_shown) {
      viewed = state.CurrentFile;
      if (!RunView(state, browser, end.command)) {
        end.viewing = false;
        return end;
      }
      if (end.command == cmdStopMarkedFiles) {
        end.stopped = true;
        break;
      }
    }
    picker.NextMarked(position);
  }
  state.FilesToBrowse = 0;
  picker.RemoveMarked();
  if (!last_shown) {
    end.command = cmdQuit;
    SetPath(state.CurrentFile, viewed);
    end.viewing = !viewed.empty() && OpenAndChoose(state, browser, viewed);
  }
  return end;
}

}  // namespace

bool ShellLoop(Shell& shell) {
  ShellState& state = shell.state;
  enum class Step { kOpen, kRun, kDispatch, kEnd };
  StatusCode status = 0;
  Step step = Step::kOpen;
  CommandCode command = 0;
  std::string on_view;   // the file on view when the last command came
  while (step != Step::kEnd) {
    Browser& browser = *state.browser;
    if (step == Step::kOpen) {
      if (!OpenForView(state, browser, on_view)) return false;
      step = Step::kRun;
    }
    if (step == Step::kRun && !RunView(state, browser, command)) return false;
    step = Step::kRun;
    on_view = state.ViewRunning ? browser.FileName() : std::string();
    switch (command) {
      case cmdHexSearchUpper:
      case cmdHexSearchLower:
        state.HexSearchMode = true;
        browser.Search(true, true);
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
      case cmdQuit: {
        // With no marked files to go on to, Esc leaves the view as it is.
        if (state.FilesToBrowse == 0) break;
        const MarkedRunEnd end = BrowseMarkedFiles(state, browser);
        if (!end.viewing) return false;
        if (!end.stopped) {
          command = end.command;
          step = Step::kDispatch;
        }
        break;
      }
      case cmdExitProgram:
        status = 2;
        step = Step::kEnd;
        break;
      case cmdError:
        step = Step::kEnd;
        break;
      case bcmd::cmdPickFileFromStart:
      case cmdPickFile:
        if (command == bcmd::cmdPickFileFromStart) {
          state.CurrentDrive = state.StartDir.empty() ? state.CurrentDrive : state.StartDir[0];
          SetPath(state.CurrentDir, state.StartDir);
        }
        if (ChooseFile(shell, state.WorkName)) {
          SetPath(state.CurrentFile, state.WorkName);
          state.browser->CloseFile();
          step = Step::kOpen;
        }
        break;
      case cmdChangeDirectory:
        if (ChangeDirectory(shell)) {
          state.browser->CloseFile();
          step = Step::kOpen;
        }
        break;
      case cmdUnpackedToggle:
        // The compressed file on view opens again the other way.
        if (ToggleUnpacked(state, browser.FileName())) {
          browser.CloseFile();
          state.SizedFile.clear();  // the same name, another size
          step = Step::kOpen;
        }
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
