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
#include <iostream>

#include "filesel/dir_tree.h"
#include "filesel/file_chooser.h"
#include "filesel/file_picker.h"
#include "shell/banner.h"
#include "shell/colors.h"
#include "shell/directory_chooser.h"
#include "shell/help.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"
#include "shell/standard_input_view.h"
#include "zip/other_archive.h"
#include "dos/dos.h"
#include "dos/dos_errors.h"
#include "dos/standard_input.h"
#include "toolkit/exit.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/screen_layout.h"
#include "toolkit/sound_time.h"

namespace fvx::shell {

namespace {

constexpr int kMinRows = kMinScreenRows;
constexpr Milliseconds kBannerDeafTime{700};

void ExitHook(ShellState& state, int& halt_code) {
  if (state.MouseEnabled) HideMouseSaving();
  InstallExitRoutine(state.displaced_exit);
  state.exit_hook_installed = false;
  if (state.MouseEnabled) StopMouseEvents();
  ShowNormalCursor();
  SetTextArea(1, 1, ScreenCols(), ScreenRows());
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
  std::string lines[2];
  for (int line = 0; line < 2; ++line) {
    state.WorkName = UnscrambleBanner(StartupBanner[line], BannerKey);
    lines[line] = state.WorkName;
  }
  const auto paint = [&lines, &state] {
    WriteCentred(lines[0], 11, state.StartupAttr);
    WriteCentred(lines[1], 13, state.StartupAttr);
  };
  paint();
  const ScreenOverlay overlay(paint);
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

// The names after the first are marked in the file picker's listing of the
// current directory, to be viewed after the first in list order. Each match
// counts, so a name given twice counts twice and a directory counts without
// being marked; a name with a path or a wildcard matches no line.
void MarkFurtherFiles(ShellState& state, const std::vector<std::string>& args) {
  FilePicker& picker = *state.file_picker;
  picker.SetMask(DirPrefix(state.CurrentDir) + "*.*", dosattr::kAny);
  picker.LoadList();
  picker.EnableMarking(static_cast<int>(args.size()));
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string wanted = UpcaseString(args[i]);
    for (int j = 1; j <= picker.Count(); ++j) {
      const std::string line = picker.ItemText(j);
      if (line.substr(0, line.find(' ')) != wanted) continue;
      ++state.FilesToBrowse;
      picker.MarkItem(j);
    }
  }
}

// After F10 in the start-up picker the first marked file is viewed first
// and leaves the list, the others follow it.
void TakeFirstMarkedFile(ShellState& state) {
  FilePicker& picker = *state.file_picker;
  int position = 0;
  picker.FirstMarked(position);
  if (position > picker.Count()) return;
  SetPath(state.CurrentFile, DirPrefix(state.CurrentDir) + picker.EntryName(position));
  --state.FilesToBrowse;
  picker.RemoveEntry(position);
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const StartOptions& options) {
  Shell shell;
  shell.state.settings = options.settings;
  int halt_code = 0;
  try {
    StartProgram(shell, args, options);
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
  shell.state.chooser.reset();
  shell.state.file_picker.reset();
  shell.state.browser.reset();
  shell.state.member_list.reset();
  RunExitChain(halt_code);
  if (!shell.state.failed_file.empty()) {
    std::cerr << OpenFailureLine(shell.state.failed_file, shell.state.failed_status) << '\n';
  }
  return halt_code;
}

std::string OpenFailureLine(const std::string& name, StatusCode status) {
  std::string reason;
  if (status > 0 && status < 256) {
    reason = DosErrorText(static_cast<DosError>(status));
  } else {
    reason = "status " + std::to_string(status);
  }
  return "fvx: cannot open " + name + ": " + reason;
}

void StartProgram(Shell& shell, const std::vector<std::string>& args,
                  const StartOptions& options) {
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
  if (options.banner) ShowBanner(state);
  state.FilesToBrowse = 0;
  SetPath(state.StartDir, CurrentDirectory());
  state.CurrentDrive = state.StartDir.empty() ? 'C' : state.StartDir[0];
  if (options.standard_input) {
    ReadStandardInput(shell);
  } else {
    ReadCommandLine(shell, args);
  }
  if (options.follow) state.browser->FollowOnRun();
  ShellLoop(shell);
  ClearTextArea();
  state.directory_picker.reset();
  Halt(0);
}

bool SetupAll(Shell& shell) {
  // The long-lived objects, each once, in this order: the member list, the
  // help window, the directory picker, the file picker (with the chooser
  // over it) and the Browser.
  ShellState& state = shell.state;
  state.member_list = zip::CreateMemberList(PickColors);
  if (state.member_list == nullptr || !SetupHelp(state) || !SetupDirectoryChooser(state)) {
    return false;
  }
  state.file_picker = FilePicker::SetupFilePicker(shell, PickColors);
  if (!state.file_picker) return false;
  state.chooser = std::make_unique<FileChooser>(shell, *state.file_picker);
  return SetupBrowser(shell);
}

void ReadCommandLine(Shell& shell, const std::vector<std::string>& args) {
  ShellState& state = shell.state;
  if (args.size() > 1) MarkFurtherFiles(state, args);
  const bool mask_only = args.size() == 1 && HasWildcard(args[0]);
  if (mask_only) SetPath(state.FileMask, args[0]);
  // A directory alone: the file picker in it, as "DIR\*.*" would give, but
  // with the mask left as it is, so that F3 later lists the directory the
  // picker is in rather than DIR below it.
  const bool directory = args.size() == 1 && !mask_only && PathIsDirectory(args[0]);
  if (directory) {
    SetPath(state.CurrentDir, FullDosPath(args[0]));
    state.CurrentDrive = state.CurrentDir.empty() ? state.CurrentDrive : state.CurrentDir[0];
  }
  if (!args.empty() && !mask_only && !directory) {
    std::string name = UpcaseString(args[0]);
    if (name.find('\\') == std::string::npos) name = DirPrefix(state.CurrentDir) + name;
    // A FIFO or a /proc file cannot be read by pages: it is copied first,
    // before anything looks into it (an open to look would let a FIFO's
    // writer go on into a pipe that is closed again).
    if (ReadAsStream(name)) {
      SetPath(state.CurrentFile, name);
      ReadStreamFile(shell, state.CurrentFile);
      return;
    }
    if (zip::OpensMemberList(name) && state.chooser) {
      // An archive opens its member list, as picking it would.
      if (state.chooser->ChooseFromArchive(name, PickFileRequest(), state.CurrentFile)) return;
      if (state.FilesToBrowse == 0) Halt(kHaltNoFile);
      TakeFirstMarkedFile(state);
      return;
    }
    SetPath(state.CurrentFile, name);
    SearchRec found;
    if (FindFirst(state.CurrentFile, dosattr::kAny, found) == doserr::kOk) {
      state.CurrentFileSize = found.size;
    }
    return;
  }
  if (ChooseFile(shell, state.CurrentFile)) return;
  if (state.FilesToBrowse == 0) Halt(kHaltNoFile);
  TakeFirstMarkedFile(state);
}

std::vector<std::string> FurtherNamesElsewhere(std::vector<std::string>& args,
                                               const std::vector<std::string>& typed,
                                               const std::string& current_dir) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].find_first_of("\\:") == std::string::npos) continue;  // a bare name
    const std::string full = FullDosPath(args[i]);
    const std::size_t cut = full.rfind('\\');
    if (cut != std::string::npos && full.substr(0, cut + 1) == DirPrefix(current_dir)) {
      args[i] = full.substr(cut + 1);
      continue;
    }
    lines.push_back("fvx: " + (i < typed.size() ? typed[i] : args[i]) +
                    " is not in the current directory; files viewed in turn come from one "
                    "directory");
  }
  return lines;
}

}  // namespace fvx::shell
