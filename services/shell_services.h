// What the shell offers the file-selection and ZIP code: its state and the
// routines they call back into (building the Browser again, messages,
// prompts, the working-note window, auto-scroll, help). Declared here, in
// a folder of its own below the shell, file selection and ZIP, as an
// interface: those folders depend on this header only, the shell implements
// it, and every include points down the layers.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "toolkit/types.h"

namespace fvx::zip {
class ZipMemberList;
}  // namespace fvx::zip

namespace fvx::shell {

inline constexpr std::size_t kMemberNameMax = 12;
// The shell's command that starts auto-scroll towards the end (Ctrl-F9);
// a member view runs auto-scroll as the shell loop does.
inline constexpr CommandCode cmdAutoScrollForward = 210;

// The question before a file is replaced (a block written, a member
// extracted).
inline constexpr char kOverwriteQuestion[] = "File exists. Overwrite it?";

// Halt codes the shell's exit hook knows.
inline constexpr int kHaltNoFile = 119;
inline constexpr int kHaltNoMemory = 153;

// The fields of the shell's state that file selection and ZIP read and set:
// which file is viewed next, where files are picked, the marked files still
// to view, and the ZIP member on show. Names and paths are in upper case.
struct SelectionState {
  std::string CurrentFile;          // the file the shell loop opens next
  std::string CurrentDir;           // where files are picked; marked files live here
  std::string StartDir;             // the current directory after the banner
  char CurrentDrive = 'C';          // shown on the status line
  std::string FileMask = "*.*";     // the file picker's mask
  std::uint16_t FilesToBrowse = 0;  // marked files still to be viewed
  FilePos CurrentFileSize = 0;      // shown after "Size:"; the file picker sets it
  std::string WorkName;             // scratch for chooser results and prompts
  bool MouseEnabled = false;        // a mouse is installed
  bool MemberShown = false;         // a ZIP member is being viewed
  std::string ArchiveName;          // the archive of that member
  std::string MemberName;           // the member (at most 12 characters)
  FilePos MemberPosition = -1;      // where its local header begins; -1: unknown
  std::int64_t MemberSize = 0;      // its uncompressed size, as the list shows it
  std::uint8_t CurrentSort = 0;     // the file picker's sort order (0: by name)
  int PickerItem = 0;               // the file picker's item to start on
};

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  virtual SelectionState& Selection() = 0;

  // Build the Browser (again) with the shell's keys, frame and hooks; false
  // when memory does not suffice.
  virtual bool SetupBrowser() = 0;
  // The Browser as last built; nullptr while it is disposed of.
  virtual Browser* CurrentBrowser() = 0;
  // Close the Browser's file and dispose of it, so that its page buffers go
  // back to the heap while a child program runs.
  virtual void DisposeBrowser() = 0;
  // The member list built at start-up.
  virtual zip::ZipMemberList& MemberList() = 0;

  virtual void ShowMessage(int unit, StatusCode& code,
                           const std::string& message) = 0;
  virtual bool PromptHook(std::uint16_t id, const std::string& prompt,
                          bool upper, bool trim, int max_length,
                          std::string& text) = 0;
  virtual bool AskOverwrite(const std::string& question,
                            char default_letter) = 0;
  virtual bool PlainFileNamePrompt(const FileNameRequest& request, std::string& name) = 0;
  // The checks of an answer to a file-name question: the overwrite question
  // when it exists and must not be overwritten unasked, "File not found"
  // when it must exist and does not. True when the name may be used.
  virtual bool CheckFileName(const FileNameRequest& request, const std::string& name) = 0;

  virtual void OpenMessageWindow(const std::string& text) = 0;
  virtual void CloseMessageWindow() = 0;

  virtual void AutoScrollStep(bool forward) = 0;
  // Auto-scroll until Esc stops it: AutoScrollStop off, then steps
  // (towards the end when forward) until it is set.
  virtual void RunAutoScroll(bool forward) = 0;
  virtual void ShowHelp() = 0;

  virtual void ClearRow(ScreenRow row) = 0;
  virtual void WaitAnyKey() = 0;
  virtual void LowBeep() = 0;
  virtual void HighBeep() = 0;
};

}  // namespace fvx::shell
