// Drives, DOS paths and their host targets; the drive and directory calls.
//
// See dos_state.h for the two steps of every path: the lexical Parse, which
// keeps a path on its drive, and the host walk of Resolve, which keeps
// symlinks from leading out of it.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "dos/dos_errors.h"
#include "dos/dos_state.h"
#include "dos/standard_input.h"

namespace fvx {

namespace {

using dosnames::AsciiUpper;
using dosnames::DeviceName;

// A host entry found for a DOS name, with its 8.3 name.
struct FoundName {
  std::string host;
  std::string dos;
};

// Looks a DOS name up in host directory `dir`, whose status is `dir_st`
// (null when it could not be taken). A kept view answers without a system
// call. Else the fast path: an existing host name spelt exactly as the
// legal upper-case name is always the owner of that 8.3 name (it is the
// byte-smallest of its case twins), so no listing is needed for the names
// the viewer mostly uses.
std::optional<FoundName> FindHostName(NameCache& names, const std::string& dir, const struct stat* dir_st,
                                     const std::string& dos_name, int& error) {
  error = 0;
  if (const auto kept = dir_st != nullptr ? names.KeptView(*dir_st) : nullptr) {
    if (const auto e = kept->FindByDosName(dos_name)) return FoundName{std::string(e->host), e->dos};
    return std::nullopt;
  }
  struct stat st {};
  if (dosnames::IsLegalShortName(dos_name) && dosnames::DeviceOf(dos_name) == DeviceName::kNone) {
    if (lstat(JoinHost(dir, dos_name).c_str(), &st) == 0) return FoundName{dos_name, dos_name};
    if (errno == EACCES) {
      error = EACCES;
      return std::nullopt;
    }
  }
  const auto view = dir_st != nullptr ? names.View(dir, *dir_st, &error) : names.View(dir, &error);
  if (const auto e = view->FindByDosName(dos_name)) return FoundName{std::string(e->host), e->dos};
  return std::nullopt;
}

// DOS drops trailing dots of a name: "README." is README.
std::string TrimTrailingDots(std::string name) {
  while (name.size() > 1 && name.back() == '.') name.pop_back();
  return name;
}

}  // namespace

std::string DosPath::Text() const {
  std::string text{drive, ':'};
  if (parts.empty()) return text + "\\";
  for (const auto& p : parts) text += "\\" + p;
  return text;
}

std::optional<DosPath> DosState::Parse(std::string_view path) const {
  DosPath out;
  out.drive = current_drive;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    out.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
  }
  const auto drive = drives.find(out.drive);
  if (drive == drives.end()) return std::nullopt;
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) out.parts = drive->second.current;

  std::string name;
  const auto take = [&out, &name] {
    if (name == "..") {
      if (!out.parts.empty()) out.parts.pop_back();  // ".." at a root stays there
    } else if (!name.empty() && name.find_first_not_of('.') != std::string::npos) {
      out.parts.push_back(AsciiUpper(TrimTrailingDots(name)));
    }
    name.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      take();
    } else {
      name += c;
    }
  }
  take();
  return out;
}

HostTarget DosState::Resolve(std::string_view path) const {
  const auto parsed = Parse(path);
  if (!parsed) {
    HostTarget t;
    t.error = doserr::kInvalidDrive;
    return t;
  }
  return Resolve(*parsed);
}

HostTarget DosState::Resolve(const DosPath& path) const { return Resolve(path, nullptr); }

bool ResolvedDirectory::Above(const DosPath& path) const {
  return dos.drive == path.drive && dos.parts.size() < path.parts.size() &&
         std::equal(dos.parts.begin(), dos.parts.end(), path.parts.begin());
}

HostTarget DosState::Resolve(const DosPath& path, const ResolvedDirectory* from) const {
  HostTarget t;
  t.dos.drive = path.drive;
  const std::string& root = drives.at(path.drive).root;
  std::string dir = root;
  struct stat dir_st {};  // of `dir`, followed, taken as the walk reaches it
  bool dir_known = false;
  std::size_t first = 0;  // the first name still to walk
  if (from != nullptr && from->Above(path) && stat(from->host.c_str(), &dir_st) == 0 &&
      dir_st.st_dev == from->st.st_dev && dir_st.st_ino == from->st.st_ino) {
    dir = from->host;
    dir_known = true;
    first = from->dos.parts.size();
    t.dos.parts = from->dos.parts;
  } else {
    dir_known = stat(root.c_str(), &dir_st) == 0;
  }

  for (std::size_t i = first; i + 1 < path.parts.size(); ++i) {
    int error = 0;
    const auto found = FindHostName(names, dir, dir_known ? &dir_st : nullptr, path.parts[i], error);
    std::string next = found ? JoinHost(dir, found->host) : std::string{};
    struct stat st {};
    bool ok = found && lstat(next.c_str(), &st) == 0;
    if (found && !ok && errno == EACCES) error = EACCES;  // `dir` may not be searched
    if (ok && S_ISLNK(st.st_mode)) {  // `dir` is a real path: the walk keeps it one
      const auto real = RealPathIn(dir, found->host);
      ok = real && InsideRoot(root, *real) && stat(real->c_str(), &st) == 0;
      if (ok) next = *real;
    }
    if (!ok || !S_ISDIR(st.st_mode)) {
      t.error = error == EACCES ? doserr::kAccessDenied : doserr::kPathNotFound;
      if (!found) {  // the rest as given, for HostPath
        t.host = dir;
        for (std::size_t j = i; j < path.parts.size(); ++j) t.host = JoinHost(t.host, path.parts[j]);
      }
      return t;
    }
    t.dos.parts.push_back(found->dos);
    dir = next;
    dir_st = st;
    dir_known = true;
  }

  t.dir = dir;
  t.dir_st = dir_st;
  if (path.parts.empty()) {
    t.host = root;
    t.real = root;
    t.exists = dir_known;
    if (dir_known) t.st = dir_st;
    return t;
  }
  const std::string& last = path.parts.back();
  t.device = dosnames::DeviceOf(last);
  if (t.device != DeviceName::kNone) {
    t.dos.parts.push_back(last);
    t.host = t.device == DeviceName::kNul ? "/dev/null" : JoinHost(dir, last);
    t.exists = true;
    return t;
  }
  int error = 0;
  const auto found = FindHostName(names, dir, dir_known ? &dir_st : nullptr, last, error);
  if (!found) {
    t.dos.parts.push_back(last);
    t.host = JoinHost(dir, last);  // created exactly as given
    return t;
  }
  t.dos.parts.push_back(found->dos);
  TakeEntry(t, root, found->host);
  return t;
}

HostTarget DosState::Resolve(std::string_view path, LastName how) const {
  HostTarget t = Resolve(path);
  if (how == LastName::kDos || t.error != 0 || t.IsRoot() || t.device != DeviceName::kNone) {
    return t;
  }
  // The last name as typed: what follows the last separator or the drive,
  // without the trailing dots DOS drops.
  const std::size_t cut = path.find_last_of("\\/:");
  const std::string typed =
      TrimTrailingDots(std::string(cut == std::string_view::npos ? path : path.substr(cut + 1)));
  if (typed.empty() || typed.find_first_not_of('.') == std::string::npos) return t;
  const std::string exact = JoinHost(t.dir, typed);
  struct stat st {};
  if (lstat(exact.c_str(), &st) == 0) {
    if (exact == t.host) return t;
    t.dos.parts.back() = DosNameOf(t.dir, typed);
    t.real.clear();
    t.outside = false;
    t.st = {};
    TakeEntry(t, drives.at(t.dos.drive).root, typed);
  } else if (!t.exists) {
    t.host = exact;   // a new entry is made as typed
  }
  return t;
}

// The existing entry `host_name` of t.dir becomes the target: its status,
// and where it really is when it is a symlink (outside when that leads out
// of the drive or nowhere).
void DosState::TakeEntry(HostTarget& t, const std::string& root, const std::string& host_name) const {
  t.host = JoinHost(t.dir, host_name);
  t.exists = true;
  const bool listed = lstat(t.host.c_str(), &t.st) == 0;
  if (listed && S_ISLNK(t.st.st_mode)) {
    const auto real = RealPathIn(t.dir, host_name);
    struct stat target {};
    t.outside = !real || !InsideRoot(root, *real) || stat(real->c_str(), &target) != 0;
    if (!t.outside) {
      t.st = target;
      t.real = *real;
    }
  } else if (listed) {
    t.real = t.host;
  }
}

char CurrentDriveLetter() { return CurrentDosState().current_drive; }

bool DriveValid(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return CurrentDosState().drives.count(upper) != 0;
}

DosError ChangeDirectory(const std::string& path) {
  if (path.empty()) return doserr::kOk;
  DosState& state = CurrentDosState();
  const auto parsed = state.Parse(path);
  if (!parsed) return doserr::kInvalidDrive;
  if (path.size() == 2 && path[1] == ':') {  // "D:" alone: make D current
    state.current_drive = parsed->drive;
    return doserr::kOk;
  }
  const HostTarget t = state.Resolve(*parsed);
  if (t.error != 0) return t.error;
  if (!t.IsDirectory()) return doserr::kPathNotFound;
  if (access(t.host.c_str(), X_OK) != 0) return DosErrorFromErrno(errno, DosOperation::kChangeDirectory);
  state.drives[t.dos.drive].current = t.dos.parts;
  state.current_drive = t.dos.drive;
  return doserr::kOk;
}

std::string CurrentDirectory(char drive) {
  const DosState& state = CurrentDosState();
  const char letter = drive == 0 ? state.current_drive
                                 : static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  const auto it = state.drives.find(letter);
  if (it == state.drives.end()) return {};
  return DosPath{letter, it->second.current}.Text();
}

bool PathIsDirectory(const std::string& path) {
  return !path.empty() && CurrentDosState().Resolve(path).IsDirectory();
}

bool FileExists(const std::string& path, LastName how) {
  if (path.empty()) return false;
  if (!StandardInputHostFile(path).empty()) return true;
  const HostTarget t = CurrentDosState().Resolve(path, how);
  return t.error == 0 && t.exists;
}

std::string FullDosPath(const std::string& path) {
  const auto parsed = CurrentDosState().Parse(path);
  return parsed ? parsed->Text() : std::string{};
}

std::string HostPath(const std::string& dos_path) {
  const HostTarget t = CurrentDosState().Resolve(dos_path);
  if (t.error == doserr::kInvalidDrive || t.outside) return {};
  return t.host;  // for a missing directory on the way: the rest as given
}

std::optional<HostIdentity> DirectoryIdentity(const std::string& dos_path) {
  const HostTarget t = CurrentDosState().Resolve(dos_path);
  if (!t.IsDirectory()) return std::nullopt;
  return HostIdentity{static_cast<std::uint64_t>(t.st.st_dev), static_cast<std::uint64_t>(t.st.st_ino)};
}

std::string DirPrefix(const std::string& dir) {
  if (dir.empty() || dir.back() == '\\' || dir.back() == ':') return dir;
  return dir + "\\";
}

}  // namespace fvx
