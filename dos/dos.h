// DOS services over POSIX.
//
// Drives come from FVX_DRIVES ("C=/;D=/mnt/data"; unset means C=/). Paths
// are DOS paths: a drive letter and ":", "\" as separator ("/" accepted),
// upper case, relative to the drive's current directory when not absolute;
// "." and ".." are resolved and no path ever leaves its drive's host
// directory. Every host file is seen under an 8.3 name (aliases for the
// others, see dos_names.h). Errors are DOS error numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_types.h"

namespace fvx {

// DOS error numbers the viewer names.
namespace doserr {
inline constexpr DosError kOk = 0;
inline constexpr DosError kFileNotFound = 2;
inline constexpr DosError kPathNotFound = 3;
// DOS answers a name it cannot hold (a wildcard, "<", ">", "|", a control
// byte) with "path not found".
inline constexpr DosError kInvalidName = kPathNotFound;
inline constexpr DosError kTooManyOpenFiles = 4;
inline constexpr DosError kAccessDenied = 5;
inline constexpr DosError kInvalidHandle = 6;
inline constexpr DosError kInsufficientMemory = 8;
inline constexpr DosError kBadEnvironment = 10;
inline constexpr DosError kBadFormat = 11;
inline constexpr DosError kInvalidDrive = 15;
inline constexpr DosError kCurrentDirectory = 16;
inline constexpr DosError kNoMoreFiles = 18;
inline constexpr DosError kWriteProtected = 19;
inline constexpr DosError kWriteFault = 29;
inline constexpr DosError kReadFault = 30;
inline constexpr DosError kGeneralFailure = 31;
inline constexpr DosError kDiskFull = 101;
inline constexpr DosError kNotReady = 152;
}  // namespace doserr

// DOS file attributes.
namespace dosattr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAny = 0x3F;
}  // namespace dosattr

// Something the start-up cannot use (a drive of FVX_DRIVES, an argument),
// as one line for standard error; `stops` when the program must not go on.
struct StartupProblem {
  std::string text;  // "/etc/passwd is on no drive; see FVX_DRIVES"
  bool stops = false;
};

class DosState;  // drives, current directories, alias tables, open files
struct Replacement;  // a file being written beside the one it replaces

// Brings the DOS layer up: drives from FVX_DRIVES (or `drives` when given,
// in the same syntax), the current drive and directory from the working
// directory, the heap budget from FVX_HEAP (or `heap_bytes` when not 0).
// One session at a time; the functions below act on it.
class DosSession {
 public:
  explicit DosSession(const std::string& drives = "", std::int64_t heap_bytes = 0);
  ~DosSession();
  DosSession(const DosSession&) = delete;
  DosSession& operator=(const DosSession&) = delete;
  static DosSession& Current();  // throws std::logic_error when none is active
  static bool Active();
  DosState& State();
  // What the drive table held that cannot be used (each such drive is
  // left out), then what DosArguments found.
  const std::vector<StartupProblem>& Problems() const;

 private:
  std::unique_ptr<DosState> state_;
};

// ---- Drives and directories.
char CurrentDriveLetter();
bool DriveValid(char letter);
// Change the current directory ("D:" alone makes D current; an empty path
// changes nothing and succeeds).
DosError ChangeDirectory(const std::string& path);
// The current directory of a drive as a full DOS path: "C:\DOCS" or "C:\".
// drive 0 = the current drive.
std::string CurrentDirectory(char drive = 0);
bool PathIsDirectory(const std::string& path);
// How the last name of a path meets the host. kDos: through the 8.3 view
// of its directory, in any case, and a new entry gets the name upper case.
// kAsTyped, for a name the user typed for a file to write: a host entry
// spelt exactly as typed (case and all) is that entry; only otherwise does
// the name resolve as kDos does; and a new entry is made as typed. So with
// Notes.txt and notes.txt side by side, "notes.txt" is notes.txt, not the
// NOTES.TXT of the 8.3 view.
enum class LastName { kDos, kAsTyped };

// The attribute query: true for any existing entry.
bool FileExists(const std::string& path, LastName how = LastName::kDos);
// The full DOS form of a path ("C:\DOCS\README.TXT"), resolved against the
// current drive and directory; empty when the drive is not valid.
std::string FullDosPath(const std::string& path);
// The host path behind a DOS path (for the helper programs); empty when the
// drive is not valid. Names that exist resolve case-insensitively through
// their 8.3 view; a last component that does not exist is kept as given.
std::string HostPath(const std::string& dos_path);
// The DOS path of an existing host directory or file (C:\TMP), through
// the drive whose root holds it; empty when no drive reaches it.
std::string DosPathOfHost(const std::string& host_path);

// Which host file or directory an entry is (after links): its device and
// inode.
struct HostIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const HostIdentity&, const HostIdentity&) = default;
};

// Which host directory a DOS path leads to (after links), so that a walk
// can tell a directory it has already entered (a link such as "X11 -> .");
// nullopt when the path is not a directory. A find's records carry the same
// identity for each match.
std::optional<HostIdentity> DirectoryIdentity(const std::string& dos_path);

// DirPrefix(d): d followed by a backslash unless d is empty or already ends
// in a backslash or a colon.
std::string DirPrefix(const std::string& dir);

// ---- Directory search.
struct SearchRec {
  std::uint8_t attr = 0;
  std::uint32_t time_date = 0;   // packed time in the low 16 bits, date high
  std::int64_t size = 0;         // in bytes, as the host gives it
  std::string name;              // the 8.3 name
  HostIdentity identity;         // the host entry it is (after a link)
  // The search in progress; it holds the directory open until the last
  // match has been handed out or the record is dropped.
  std::shared_ptr<void> cursor;
};
// `directories_only`, beside the DOS search: of the matches, only those
// that carry the directory attribute ("." and ".." included), and the files
// of the directory are never examined, so a caller that wants the
// subdirectories of a large directory pays for those alone.
DosError FindFirst(const std::string& mask, std::uint8_t attr, SearchRec& rec,
                   bool directories_only = false);
DosError FindNext(SearchRec& rec);

// ---- Files.
class DosFile {
 public:
  DosFile();
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Open a regular file for reading (record size 1).
  DosError OpenRead(const std::string& path);
  // Create or truncate for writing; devices NUL, CON, PRN, LPT1-3 by name.
  // An existing file keeps its old contents until Close: the bytes go to a
  // hidden file beside it, which Close renames over it (see dos_replace.h).
  // A name holding a wildcard, "<", ">", "|" or a control byte is refused
  // with kInvalidName, and nothing is created.
  DosError Create(const std::string& path, LastName how = LastName::kDos);
  // Ends a handle whose writing failed: an existing file that Create
  // replaces stays as it was and the partial copy is removed; a new file
  // keeps what reached it. The destructor does the same for a handle that
  // was not closed.
  void Abandon();
  // The open file is the host file `path` leads to (the same device and
  // inode), whichever name, alias, link or drive reaches it.
  bool SameFileAs(const std::string& path, LastName how = LastName::kDos) const;
  DosError Read(void* buffer, std::uint32_t count, std::uint32_t& got);
  // Read the bytes from `position` on into the buffers in turn, each filled
  // before the next, without moving the file position; `got` is the total,
  // short of the buffers' sum only at the end of the file. One system call
  // for a run of buffers, where a Read per buffer would cost one each.
  DosError ReadPages(std::int64_t position,
                     const std::vector<std::pair<void*, std::uint32_t>>& buffers,
                     std::uint32_t& got);
  // Whether ReadPages may be called from several threads at once: a host
  // file (positioned reads share nothing), not a device.
  bool PositionedReads() const { return fd_ >= 0 && device_ == Device::kNone; }
  DosError Write(const void* buffer, std::uint32_t count, std::uint32_t& written);
  DosError Seek(std::int64_t position);
  DosError Size(std::int64_t& size);
  DosError Close();
  bool IsOpen() const { return fd_ >= 0 || device_ != Device::kNone; }
  // The handle is the console device (CON).
  bool IsConsoleHandle() const { return device_ == Device::kConsole; }
  const std::string& Name() const { return name_; }
  // The host file opened for reading ("" for a device or before an open):
  // what a watch of a followed file watches.
  const std::string& HostFile() const { return host_; }

 private:
  enum class Device { kNone, kNull, kConsole, kPrinter };
  int fd_ = -1;
  std::unique_ptr<Replacement> replacement_;  // an existing file being replaced
  int pid_ = -1;   // a printer pipe's child (lpr)
  Device device_ = Device::kNone;
  std::string name_;
  std::string host_;
};

// A redirection of a child program's stream (fvx-command's "<", ">" and
// ">>"): a host descriptor for a DOS path, opened without blocking and kept
// only for a regular file; NUL is /dev/null, and CON gives -1 (the stream
// stays as it is). An output name is held to Create's rule on names; the
// printer is refused.
enum class RedirectKind { kInput, kOutput, kAppend };
DosError OpenRedirection(const std::string& path, RedirectKind kind, int& fd);

DosError DeleteFile(const std::string& path);
// The attributes of the entry `path` names (DOS's "get file attributes"):
// read-only, hidden, system (a device, or anything that is neither a
// regular file nor a directory), directory.
DosError GetFileAttributes(const std::string& path, std::uint8_t& attr);
DosError MakeDirectory(const std::string& path);
// A directory only its owner may enter (0700).
DosError MakePrivateDirectory(const std::string& path);
DosError RemoveDirectory(const std::string& path);
// Removes every entry of the directory but its subdirectories (links
// themselves, never what they lead to), then the directory: for a private
// directory of the program's own, whatever was left in it.
DosError RemoveDirectoryAndFiles(const std::string& path);
// A new private directory (0700) of a name nobody can guess, `prefix`
// followed by six random characters, in the host's temporary directory
// (TMPDIR, else /tmp); its DOS path, or "" when it cannot be made or no
// drive reaches it (nothing is left behind then).
std::string MakeHostTemporaryDirectory(const std::string& prefix);
// The bytes free for the user on the disk that holds `path` (DOS's "get
// disk free space", for the file system behind a drive's directory).
DosError DiskFree(const std::string& path, std::int64_t& bytes);

// ---- The command line, as the viewer's start-up reads it: an argument that
// names an existing host file or directory in its DOS form, anything else as
// typed with "/" turned into "\". A host path that leads to no drive adds a
// problem that stops the program to the session's Problems.
std::vector<std::string> DosArguments(int argc, const char* const* argv);

// ---- Memory: a budget like conventional memory (655360 bytes, or
// FVX_HEAP). AllocChecked gives nullptr when the budget cannot hold the
// block; FreeAndClear gives it back and clears the pointer.
void* AllocChecked(std::size_t bytes);
void FreeAndClear(void*& block, std::size_t bytes);
template <typename T>
void FreeAndClear(T*& block, std::size_t bytes) {
  void* p = block;
  FreeAndClear(p, bytes);
  block = nullptr;
}
std::int32_t LargestFreeBlock();

// ---- Text: a-z to A-Z and bytes 128-255 through the code page 437 case map.
std::uint8_t UpcaseChar(std::uint8_t ch);
std::string UpcaseString(std::string text);
// The two texts are the same word when ASCII case is ignored (setting
// values such as "UTF-8", "Unix", "auto").
bool SameWordIgnoringCase(std::string_view text, std::string_view word);
// a-z to A-Z only: for UTF-8 text, whose other bytes are no code page 437
// letters.
std::uint8_t UpcaseAsciiChar(std::uint8_t ch);
std::string UpcaseAsciiString(std::string text);

// ---- Child programs: run $COMSPEC (or fvx-command beside the running fvx)
// as [interpreter, "/C", line], no shell, stdin from /dev/null, stderr to
// /dev/null. 0 when the interpreter ran, else the DOS error of the start.
// Without the interpreter the line's first word is the program (a DOS path,
// or a name looked up beside fvx and on PATH) and the other words its
// arguments.
DosError RunCommand(const std::string& line, bool through_interpreter = true);
// The exit status of the program the last RunCommand ran (the interpreter's,
// which is its program's), as DOS keeps a child's return code; -1 when that
// run did not start or ended by a signal.
int ChildReturnCode();
// What RunCommand does around the child: hand the terminal over (`before`)
// and take it back and repaint (`after`). Without hooks it uses the terminal
// handover that the UI layer registered (the toolkit session suspends its
// console, then resumes and repaints it in full).
void SetChildProgramHooks(std::function<void()> before, std::function<void()> after);
// The UI layer's way to give the terminal up for a child and take it back;
// empty functions remove it.
void SetTerminalHandover(std::function<void()> before, std::function<void()> after);
// The UI layer's check whether the program is to end (a terminating
// signal): it throws then. A write that waits on a slow device (the
// printer) runs it every 100 ms or so; an empty function removes it.
void SetHaltCheck(std::function<void()> check);

}  // namespace fvx
