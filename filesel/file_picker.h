// The file picker: the program's one directory list, set up once at start
// and shown for every file choice.
//
// The user walks drives and directories inside it, sorts by name, size or
// date (F2, F3, F4), goes back to the file mask ("*"), marks files, and
// leaves with one file (Enter) or with the marked files (F10). After a run
// the list keeps its entries, marks and highlight until its next reading,
// so the shell can take the marked files one by one through the list's
// operations.
//
// Its keys are bound on the pick lists' shared command processor, so they
// act in the other pick lists too, and theirs here (the member list's
// Ctrl-U gives help).
#pragma once

#include <memory>
#include <string>

#include "filesel/dir_list.h"
#include "services/shell_services.h"

namespace fvx {

// The file picker's own commands; each ends the pick list's run.
inline constexpr CommandCode fpMaskResetKeypad = 200;  // keypad "*" (becomes 210, see below)
inline constexpr CommandCode fpHelp = 201;             // F1, Ctrl-U
inline constexpr CommandCode fpSortName = 202;         // F2
inline constexpr CommandCode fpSortSize = 203;         // F3
inline constexpr CommandCode fpSortDate = 204;         // F4
inline constexpr CommandCode fpBrowseMarked = 205;     // F10
inline constexpr CommandCode fpCtrlL = 206;            // Ctrl-L: shown again
inline constexpr CommandCode fpCancel = 207;           // right mouse button
inline constexpr CommandCode fpMaskReset = 210;        // "*", either key

// The marks drawn around a marked item (code page 437 triangles).
inline constexpr char kMarkPrefix[] = "\x10";
inline constexpr char kMarkSuffix[] = "\x11";
inline constexpr char kGettingFiles[] = "Getting files";

class FilePicker : public DirectoryList {
 public:
  static constexpr std::uint16_t kMemorySize = 37800;   // 608 entries, 1575 marks

  // SetupFilePicker: the window (columns 20 to 60, rows 4 to ScreenRows -
  // 3; centred on a wider screen, and widened by the host names) and its
  // keys, headers, marks, line format and sort. nullptr when its
  // memory is not had.
  static std::unique_ptr<FilePicker> SetupFilePicker(shell::ShellServices& shell,
                                                     const ColorSet& colors);

  // Shows the picker on `mask` (normally DirPrefix(CurrentDir) + FileMask)
  // until the user leaves: the full path of the file chosen with Enter, or
  // empty. Sets CurrentDir and CurrentDrive to where the user ended,
  // FilesToBrowse to the marks when F10 ended it (else 0), CurrentFileSize
  // on a choice, and CurrentSort as F2 to F4 change it.
  std::string RunFilePicker(const std::string& mask);
  // The next showing starts on the entry of `path` (a full DOS path) when
  // its listing holds it, in place of PickerItem; once only.
  void StartOn(const std::string& path) { start_on_ = path; }
  // The host name of entry n (what a ~1 alias stands for), for the column
  // a screen wider than 80 shows beside the list; empty for drives and "..".
  std::string HostNameOf(int n) const;

  // The message of a cut listing.
  static std::string TooManyFilesText(int capacity);

 private:
  FilePicker(shell::ShellServices& shell, Rect text_area, const ColorSet& colors);
  void Configure();
  // The list's error handler: "Too many files" as a message, the rest as
  // the toolkit's tone.
  void ReportToUser(int unit, StatusCode& code, const std::string& message);

  shell::ShellServices& shell_;
  std::string start_on_;
};

}  // namespace fvx
