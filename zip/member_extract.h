// Viewing and extracting one member with the external unzipper.
//
// The viewer does not decompress members itself: it runs PKUNZIP through
// the command interpreter (RunCommand, "/C" and the line) with one of two
// command lines:
//
//   PKUNZIP -e -@POS ARCHIVE MEMBER TEMPDIR > NUL   view: into a private directory
//   PKUNZIP -o -@POS ARCHIVE MEMBER CURRENTDIR > NUL   extract: overwriting
//
// POS is where the member's local header begins in the archive: the list's
// choice reaches the unzipper by position, so members that share a name
// (x/A.TXT and y/A.TXT, a.txt and A.TXT, names alike in their first 12
// characters) are never taken for one another. MEMBER names the file the
// copy is written to, and must be the chosen member's listed name.
//
// The member name comes from the archive, so it is outside input that
// becomes a word of a command line: a name that could be read as an option,
// redirect the output, name another directory, a device or a file DOS could
// not hold is refused before any line is built; a name with a blank is
// quoted, which the interpreter and the unzipper take as one word.
//
// A view takes the Browser down around the run, so its page buffers are
// free for the unzipper, builds it again, shows the extracted copy as text
// with "MEMBER => ARCHIVE" on the status line, and removes the copy and the
// directory afterwards, whatever happened: also when a signal or a halt
// ends the program inside the view.
//
// The copy goes into "!$!" under the start-up directory, made 0700 (or
// "!$!1" to "!$!99" when a killed run left one behind); when none of those
// can be made there, into a directory of a name nobody can guess, 0700, in
// the host's temporary directory. An unpacking never takes more than the
// disk holds: a member larger than the free space of its target is
// refused with "Disk full", as is a run that fills the disk.
#pragma once

#include <string>

#include "browser/browser.h"
#include "toolkit/types.h"

namespace fvx {
class Browser;
}  // namespace fvx

namespace fvx::shell {
class ShellServices;
}  // namespace fvx::shell

namespace fvx::zip {

inline constexpr char kTempDirName[] = "!$!";
inline constexpr int kTempDirAlternatives = 99;  // "!$!1" .. "!$!99"
// The host temporary directory's names: "!$" and six random characters.
inline constexpr char kHostTempPrefix[] = "!$";

inline constexpr char kInvalidMemberName[] = "Invalid member name";
inline constexpr char kNoTempDirectory[] = "Unable to create temp directory..";
inline constexpr char kSwapFailed[] = "Swap failed...";
inline constexpr char kMemberEmpty[] = "File is empty";
inline constexpr char kNoRemoveTempDirectory[] = "Unable to remove temp directory";
inline constexpr char kExtractFailed[] = "Unable to extract file";
inline constexpr char kGettingMember[] = "Getting ZIPPED file";
inline constexpr char kDiskFull[] = "Disk full";
inline constexpr char kExtractedTo[] = "Extracted to ";

// The unzipper's exit status for a disk that cannot hold the member.
inline constexpr int kUnzipperDiskFull = 17;

// A member name that may go onto a command line and be a DOS file's name:
// not empty, not beginning with "-" or a blank, not ending in "." or a
// blank, without control bytes or any of < > | " / \ : * ?, and not a
// device name (NUL, CON, PRN, AUX, CLOCK$, COM1-COM9, LPT1-LPT9) with or
// without an extension.
bool MemberNameValid(const std::string& name);

// The member as a word of the command line: quoted when it holds a blank.
std::string MemberWord(const std::string& member);
std::string ViewCommandLine(const std::string& archive, FilePos position, const std::string& member,
                            const std::string& temp_directory);
std::string ExtractCommandLine(const std::string& archive, FilePos position, const std::string& member,
                               const std::string& target_directory);

// Make the directory a view of `member` extracts into and give its DOS
// path: "!$!" under `start_dir` (0700); when that cannot be made (one left
// by a killed run, say), the first of "!$!1" to "!$!99" that can; when
// none can (start_dir cannot be written), a private directory of an
// unguessable name in the host's temporary directory (TMPDIR, else /tmp)
// when a drive reaches it. A name whose extracted file's path would not
// fit a PathName is passed over, since a cut path would name another file.
// "" when nothing could be made.
std::string MakeTempDirectory(const std::string& start_dir, const std::string& member);

// The member's copy at `path` in the Browser, as text, until a command
// other than auto-scroll ends the view; that command is not acted on (the
// member list comes back). Only a regular file is opened; an empty copy is
// only a message. A `note` is shown over the first screen. A copy still
// being written is shown as it grows through `growth`. The file is closed
// afterwards.
void BrowseMemberCopy(shell::ShellServices& shell, Browser& browser, const std::string& path,
                      const std::string& note = "", GrowthHook growth = {});

// View the member MemberName at MemberPosition of ArchiveName (the shell's
// selection state). Failures are shown on the bottom row; afterwards the
// Browser exists (unless it could not be built again, which ends the
// program for lack of memory once the copy is removed) and holds no open
// file.
void ViewMember(shell::ShellServices& shell);

// Extract MemberName at MemberPosition of ArchiveName into CurrentDir. A
// file of that name there is replaced only after a yes to "File exists.
// Overwrite it?", and never when it is read-only, not a plain file, or the
// archive itself ("Unable to extract file"). "Extracted to NAME" (the
// host's name of the file) when it worked, "Unable to extract file" when
// the run failed or left no file. The Browser keeps its file and buffers.
void ExtractMember(shell::ShellServices& shell);

}  // namespace fvx::zip
