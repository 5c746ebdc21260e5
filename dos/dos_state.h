// The state behind the DOS functions of dos.h, and the path resolution that
// all of them share.
//
// A DOS path is first taken apart lexically (Parse): drive, then the names
// from the drive's root with "." and ".." applied, so ".." at a root stays
// at the root and no text can climb out of a drive. It is then walked on
// the host one name at a time (Resolve): each name is looked up through the
// 8.3 view of the directory it is in, and each symlink on the way is
// resolved to its real path and accepted only when that path lies inside
// the drive's host directory. The drive roots are real paths themselves, so
// "inside" is a plain prefix test.
//
// Known weakness: the walk and the system call that follows it are separate
// steps; a symlink swapped in between is followed. The viewer works on
// files the user owns, where nobody races it.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_name_cache.h"
#include "dos/dos_names.h"
#include "dos/write_access.h"

namespace fvx {

struct DirectoryWalk;

struct DosDrive {
  std::string root;                  // the host directory, a real path
  std::vector<std::string> current;  // the current directory: 8.3 names from the root
};

// A DOS path taken apart.
struct DosPath {
  char drive = 0;
  std::vector<std::string> parts;  // upper case, from the root
  // "C:\DOCS\README.TXT", or "C:\" for a root.
  std::string Text() const;
};

// Where a DOS path leads on the host.
struct HostTarget {
  // 0, or 15 (drive not valid), 3 (a directory on the way is missing, not
  // a directory, or leaves the drive) or 5 (a directory on the way may not
  // be searched). The fields below hold only when it is 0, except `host`,
  // which for 3 holds the path as given from the first missing name on.
  DosError error = doserr::kOk;
  DosPath dos;       // existing names as the 8.3 view gives them, the rest as given
  std::string dir;   // the host directory that holds the last name, a real path
  struct stat dir_st {};  // its status (followed)
  std::string real;  // the real path of `host` when it exists and is not outside
  std::string host;  // the host path of the entry; the root itself for no names
  bool exists = false;   // the last name is an entry (of any kind), or a device
  bool outside = false;  // it is a symlink that leads out of the drive or nowhere
  struct stat st {};     // the entry (followed) when it exists and is not outside
  dosnames::DeviceName device = dosnames::DeviceName::kNone;

  bool IsRoot() const { return dos.parts.empty(); }
  bool IsDirectory() const {
    return error == 0 && exists && !outside && device == dosnames::DeviceName::kNone && S_ISDIR(st.st_mode);
  }
};

// A directory a walk has resolved lately: where the walk of a path below
// it may begin instead of at the drive's root.
struct ResolvedDirectory {
  DosPath dos;        // as the 8.3 views give its names
  std::string host;   // its real path
  struct stat st {};  // its status then

  // It is a directory above the last name of `path`.
  bool Above(const DosPath& path) const;
};

class DosState {
 public:
  // `drives` in FVX_DRIVES syntax; empty takes FVX_DRIVES, then "C=/".
  // `heap_bytes` 0 takes FVX_HEAP, then 655360.
  DosState(const std::string& drives, std::int64_t heap_bytes);

  std::map<char, DosDrive> drives;
  char current_drive = 'C';
  // The working directory at start-up lay on a drive, and where.
  std::optional<DosPath> start_location;
  // What the drive table and the command line held that cannot be used.
  std::vector<StartupProblem> problems;

  std::int64_t heap_budget = 655360;
  std::int64_t heap_used = 0;

  // A printer that takes no byte for this long is not ready.
  std::chrono::milliseconds printer_stall_limit{10000};

  // The host file of the copy of standard input while one exists
  // (standard_input.h); "STDIN" opens it.
  std::string standard_input_file;
  // Full DOS paths that open a copy in place of the file (viewed_copy.h),
  // and the host file of each copy.
  std::map<std::string, std::string> viewed_copies;

  std::function<void()> before_child;
  std::function<void()> after_child;
  int child_return_code = 0;  // of the last RunCommand

  // The 8.3 views of the directories walked lately. A memo of what the host
  // holds, so the const lookups fill it; whatever changes a directory calls
  // names.Forget on it.
  mutable NameCache names;
  // What this process may write, for the write test of a find's entries.
  WriteAccess writes;
  // The walks of the directories-only finds in progress, shared by those
  // over the same directory (dos_find.cpp).
  mutable std::vector<std::weak_ptr<DirectoryWalk>> walks;
  // The directories of the directories-only finds in progress.
  mutable std::vector<std::weak_ptr<const ResolvedDirectory>> open_directories;

  // The drive table in FVX_DRIVES syntax, for child programs.
  std::string DrivesText() const;
  // nullopt when the path names a drive that is not mounted.
  std::optional<DosPath> Parse(std::string_view path) const;
  HostTarget Resolve(std::string_view path) const;
  HostTarget Resolve(const DosPath& path) const;
  // The same with the last name read as `how` says (dos.h).
  HostTarget Resolve(std::string_view path, LastName how) const;
  // The same, the walk beginning at `from` when the path lies below it and
  // it is still the same directory (device and inode): a find inside an
  // open one resolves only the names past it. The names up to `from` are
  // taken as they were when it was resolved, a moment before.
  HostTarget Resolve(const DosPath& path, const ResolvedDirectory* from) const;
  // The drive whose root holds a real host path (longest root first) and
  // the DOS path of that location, or nullopt.
  std::optional<DosPath> LocateHostPath(const std::string& real_path) const;
  // A real host path lies on some drive.
  bool OnSomeDrive(const std::string& real_path) const;
  // The 8.3 name of the host entry `host_name` in host directory `dir`.
  std::string DosNameOf(const std::string& dir, const std::string& host_name) const;
  void TakeEntry(HostTarget& t, const std::string& root, const std::string& host_name) const;
};

// ---- Host helpers shared by the DOS files.
std::string JoinHost(const std::string& dir, const std::string& name);
// What realpath(dir/name) gives when `dir` is a real path: one readlink per
// name walked from `dir` on, where realpath reads every name of the whole
// path again. nullopt when it leads nowhere.
std::optional<std::string> RealPathIn(const std::string& dir, const std::string& name);
// `path` is `root` or lies below it (both real paths).
bool InsideRoot(const std::string& root, const std::string& path);
// The DOS attributes of one host entry, as HostDirectory::Examine gives
// them, always asking access() for the write test; `st` gets the mode, size
// and modification time they were taken from.
std::uint8_t HostAttributes(const std::string& root, const std::string& dir, const std::string& name,
                            struct stat& st);

DosState& CurrentDosState();

}  // namespace fvx
