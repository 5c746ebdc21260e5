// Start-up and end.
//
// The exit hook sits at the head of the toolkit's chain of exit routines
// from the third start-up step on, so whatever ends the program passes
// through it: it puts the routine it displaced back (the toolkit's own,
// which gives the terminal back), restores cursor, text area and attribute,
// clears the screen, and leaves the message of halt 119 or 153 on row 1.
// It then turns every halt into a normal end: the process exit status is 0.
//
// Objects are released before the chain runs: a window taken down after
// the exit hook would put its saved screen back over the message.
#include "shell/program.h"

#include <exception>

#include "filesel/dir_tree.h"
#include "shell/banner.h"
#include "shell/colors.h"
#include "shell/directory_chooser.h"
#include "shell/help.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"
#include "dos/dos.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

namespace {

constexpr int kMinRows = 25;
constexpr Milliseconds kBannerDeafTime{700};

void ExitHook(ShellState& state, int& halt_code) {
  if (state.MouseEnabled) HideMouseSaving();
  InstallExitRoutine(state.displaced_exit);
  state.exit_hook_installed = false;
  if (state.MouseEnabled) StopMouseEvents();
  ShowNormalCursor();
  SetTextArea(1, 1, 80, ScreenRows());
  SetCurrentAttr(state.StartupAttr);
  ClearTextArea();
  // The toolkit's routine after this one repeats row 1 under the prompt.
  if (halt_code == kHaltNoFile) {
    WriteAt(kNoFileMessage, 1, 1, state.StartupAttr);
  } else if (halt_code == kHaltNoMemory) {
    LowBeep();
    WriteAt(kNoMemoryMessage, 1, 1, state.StartupAttr);
  }
  halt_code = 0;
}

void ShowBanner(ShellState& state) {
  for (int line = 0; line < 2; ++line) {
    state.WorkName = UnscrambleBanner(StartupBanner[line], BannerKey);
    WriteCentred(state.WorkName, line == 0 ? 11 : 13, state.StartupAttr);
  }
  HideCursor();
  // Keys typed while the banner comes up are not taken as its answer.
  WaitMs(kBannerDeafTime);
  while (KeyWaiting()) ReadKeyCode();
  ReadKeyCode();
  ClearTextArea();
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// The file chooser comes with the file pickers; until then nothing is
// chosen.
bool FileChooser(Shell& /*shell*/, std::string& /*name*/) { return false; }

}  // namespace

int RunProgram(const std::vector<std::string>& args, const Settings& settings) {
  Shell shell;
  shell.state.settings = settings;
  int halt_code = 0;
  try {
    StartProgram(shell, args);
  } catch (const HaltRequest& halt) {
    halt_code = halt.code;
  } catch (const std::exception&) {
    // Ends as quietly as a normal end: the screen is restored, nothing is
    // reported.
    halt_code = kHaltRunTimeError;
  }
  shell.state.message_window.reset();
  shell.state.help.reset();
  shell.state.directory_picker.reset();
  shell.state.browser.reset();
  shell.state.member_list.reset();
  RunExitChain(halt_code);
  return halt_code;
}

void StartProgram(Shell& shell, const std::vector<std::string>& args) {
  ShellState& state = shell.state;
  if (ScreenRows() < kMinRows) SetScreenRows(kMinRows);
  state.displaced_exit = InstallExitRoutine(
      [&state](int& halt_code) { ExitHook(state, halt_code); });
  state.exit_hook_installed = true;
  state.StartupAttr = CurrentAttr();
  SetVideoSettings(VideoSettings{.use_shadow_buffer = true,
                                 .bios_scroll = false,
                                 .wait_for_retrace = false});
  ClearTextArea();
  SetPath(state.CurrentDir, CurrentDirectory());
  state.MouseEnabled = MouseInstalled();
  if (!SetupAll(shell)) Halt(kHaltNoMemory);
  ShowBanner(state);
  state.FilesToBrowse = 0;
  SetPath(state.StartDir, CurrentDirectory());
  state.CurrentDrive = state.StartDir.empty() ? 'C' : state.StartDir[0];
  ReadCommandLine(shell, args);
  ShellLoop(shell);
  ClearTextArea();
  state.directory_picker.reset();
  Halt(0);
}

bool SetupAll(Shell& shell) {
  // The file picker comes with its own part of the program, between the
  // directory picker and the Browser.
  shell.state.member_list = zip::CreateMemberList(PickColors);
  return shell.state.member_list != nullptr && SetupHelp(shell.state) &&
         SetupDirectoryChooser(shell.state) && SetupBrowser(shell);
}

void ReadCommandLine(Shell& shell, const std::vector<std::string>& args) {
  ShellState& state = shell.state;
  // Further names after the first are marked in the file picker and viewed
  // after it; without the picker only the first is viewed.
  const bool mask_only = args.size() == 1 && HasWildcard(args[0]);
  if (mask_only) SetPath(state.FileMask, args[0]);
  if (!args.empty() && !mask_only) {
    std::string name = UpcaseString(args[0]);
    if (name.find('\\') == std::string::npos) name = DirPrefix(state.CurrentDir) + name;
    SetPath(state.CurrentFile, name);
    SearchRec found;
    if (FindFirst(state.CurrentFile, dosattr::kAny, found) == doserr::kOk) {
      state.CurrentFileSize = found.size;
    }
    return;
  }
  if (!FileChooser(shell, state.CurrentFile) && state.FilesToBrowse == 0) {
    Halt(kHaltNoFile);
  }
}

}  // namespace fvx::shell
