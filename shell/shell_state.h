// The shell's state: what the program keeps for the whole run, in one
// object. The start-up code builds it, the shell loop and the hooks the
// Browser calls read and change it, and the file-selection and ZIP code reach
// it through ShellServices (shell_services.h).
//
// Names and paths are held in upper case; a PathName field holds at most 255
// characters (SetPath cuts longer text, as the fixed strings did).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "shell/settings.h"
#include "dos/standard_input.h"
#include "services/shell_services.h"
#include "toolkit/exit.h"
#include "toolkit/help_window.h"
#include "toolkit/types.h"
#include "zip/member_list.h"

namespace fvx::filesel {
class DirTree;
}  // namespace fvx::filesel

namespace fvx {
class FileChooser;
class FilePicker;
}  // namespace fvx

namespace fvx::shell {

class MessageWindow;
class UnpackedFile;

// The program's globals: those that file selection and ZIP share are the
// SelectionState (shell_services.h) this state is made of; the rest are the
// shell's own.
struct ShellState : SelectionState {
  ShellState();
  ~ShellState();
  ShellState(const ShellState&) = delete;
  ShellState& operator=(const ShellState&) = delete;

  // ---- The shell's own globals.
  std::string SizedFile;            // the Browser file CurrentFileSize was last set for
  FilePos SizedLastPos = -1;        // and its LastPos then (the file may change size)
  std::string HostPathFile;         // the file HostPathShown was found for
  std::string HostPathShown;        // its host path on the bottom line, or empty
  bool HexSearchMode = false;       // a hexadecimal-byte search is asking
  std::string LastHexAnswer;        // the last accepted "Hex bytes: " answer, as typed
  // The last answers of this run at "Search for: " and at "Hex bytes: ",
  // newest first (prompts.h).
  std::vector<std::string> SearchHistory;
  std::vector<std::string> HexHistory;
  std::int16_t AutoScrollDelay = 200;  // ms per line; the absolute value is used
  bool AutoScrollStop = false;      // set by Esc during auto-scroll
  Settings settings;                // read from the environment at start
  // A file has been on view: from then on a file that cannot be viewed is
  // reported and the file before stays, where at start-up it ends the run.
  bool ViewRunning = false;

  // ---- The attributes the shell draws in.
  ColorPair StatusColors{0x0F, 0x0F};  // both status lines
  Attr StartupAttr = 0x07;             // the text attribute found at start

  // ---- The long-lived objects.
  std::unique_ptr<zip::ZipMemberList> member_list;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<HelpWindow> help;
  std::unique_ptr<filesel::DirTree> directory_picker;
  std::unique_ptr<FilePicker> file_picker;
  std::unique_ptr<FileChooser> chooser;   // over the file picker
  std::unique_ptr<MessageWindow> message_window;  // only while shown

  // ---- Standard input viewed as STDIN (its copy lives as long as the
  // run), and the file the shell loop could not open, for the line on
  // standard error at the end.
  std::unique_ptr<StandardInputCopy> standard_input;
  // Said once on the bottom row when the first view is up (a copy of
  // standard input that was cut short), then cleared.
  std::string StartNote;
  // The compressed file opened last and its unpacked copy, and the note
  // its unpacking left, shown once over its first screen.
  std::unique_ptr<UnpackedFile> unpacked;
  std::string unpack_note;
  std::string failed_file;
  StatusCode failed_status = 0;

  // ---- The exit chain: the routine the shell's exit hook displaced, and
  // whether the hook has run (it puts the displaced routine back).
  ExitRoutine displaced_exit;
  bool exit_hook_installed = false;
};

// Assign to a PathName field: at most kPathNameMax (255) characters.
inline void SetPath(std::string& field, const std::string& text) {
  field = Cut(text, kPathNameMax);
}

}  // namespace fvx::shell
