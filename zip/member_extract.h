// Viewing and extracting one member with the external unzipper.
//
// The viewer does not decompress members itself: it runs PKUNZIP through
// the command interpreter (RunCommand, "/C" and the line) with one of two
// command lines:
//
//   PKUNZIP -e ARCHIVE MEMBER TEMPDIR > NUL   view: into a private directory
//   PKUNZIP -o ARCHIVE MEMBER CURRENTDIR > NUL   extract: overwriting
//
// The member name comes from the archive, so it is outside input that
// becomes a word of a command line: a name that could be read as an option,
// split into two words, redirect the output or name another directory is
// refused before any line is built.
//
// A view takes the Browser down around the run, so its page buffers are
// free for the unzipper, builds it again, shows the extracted copy as text
// with "MEMBER => ARCHIVE" on the status line, and removes the copy and the
// directory afterwards, whatever happened.
#pragma once

#include <string>

#include "browser/browser.h"

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {
class ShellServices;
}  // namespace fvx::shell

namespace fvx::zip {

inline constexpr char kTempDirName[] = "!$!";
inline constexpr int kTempDirAlternatives = 99;  // "!$!1" .. "!$!99"

inline constexpr char kInvalidMemberName[] = "Invalid member name";
inline constexpr char kNoTempDirectory[] = "Unable to create temp directory..";
inline constexpr char kSwapFailed[] = "Swap failed...";
inline constexpr char kMemberEmpty[] = "File is empty";
inline constexpr char kNoRemoveTempDirectory[] = "Unable to remove temp directory";
inline constexpr char kExtractFailed[] = "Unable to extract file";
inline constexpr char kGettingMember[] = "Getting ZIPPED file";

// A member name that may go onto a command line: not empty, not beginning
// with "-", and without blanks, control bytes or any of < > | " / \ : * ?.
bool MemberNameValid(const std::string& name);

std::string ViewCommandLine(const std::string& archive, const std::string& member,
                            const std::string& temp_directory);
std::string ExtractCommandLine(const std::string& archive, const std::string& member,
                               const std::string& target_directory);

// Make the directory a view of `member` extracts into and give its DOS
// path: "!$!" under `start_dir`; when that cannot be made (one left by a
// killed run, say), the first of "!$!1" to "!$!99" that can; when none can
// (start_dir cannot be written), the same names under the host's temporary
// directory (TMPDIR, else /tmp) when a drive reaches it. A name whose
// extracted file's path would not fit a PathName is passed over, since a
// cut path would name another file. "" when nothing could be made.
std::string MakeTempDirectory(const std::string& start_dir, const std::string& member);

// The member's copy at `path` in the Browser, as text, until a command
// other than auto-scroll ends the view; that command is not acted on (the
// member list comes back). An empty copy is only a message. A `note` is
// shown over the first screen. A copy still being written is shown as it
// grows through `growth`. The file is closed afterwards.
void BrowseMemberCopy(shell::ShellServices& shell, Browser& browser, const std::string& path,
                      const std::string& note = "", GrowthHook growth = {});

// View the member MemberName of ArchiveName (the shell's selection state).
// Failures are shown on the bottom row; afterwards the Browser exists
// (unless it could not be built again, which ends the program for lack of
// memory once the copy is removed) and holds no open file.
void ViewMember(shell::ShellServices& shell);

// Extract MemberName of ArchiveName into CurrentDir, replacing a file of
// that name; "Unable to extract file" when the run failed or left no file.
// The Browser keeps its file and buffers.
void ExtractMember(shell::ShellServices& shell);

}  // namespace fvx::zip
