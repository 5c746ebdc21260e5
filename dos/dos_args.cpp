// The command line as the viewer's start-up reads it.
//
// The user types host names in a Linux shell; the viewer's start-up rules
// expect DOS names. An argument that names an existing host entry becomes
// its DOS form: relative stays relative (the working directory is the
// current DOS directory at start-up) so "readme.txt" is README.TXT and
// "sub/x.c" SUB\X.C, matched against the file list as DOS would; an
// absolute one, or one with "." or "..", becomes the full DOS path of where
// it really is. Anything else (masks, missing names, entries outside every
// drive) passes as typed with "/" turned into "\", for the start-up's own
// rules to judge, but for a mask in a host directory named from the root
// or with "." or "..", whose directory becomes its DOS path. A host path
// that leads to no drive (an entry, a mask or a missing name in a
// directory outside every drive, or any relative name while the working
// directory is outside them) cannot be read as a DOS path without naming
// some other file on the current drive, so it is refused: a start-up
// problem that stops the program.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "dos/dos_state.h"

namespace fvx {

namespace {

std::vector<std::string> SplitHost(const std::string& path) {
  std::vector<std::string> parts;
  std::string name;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!name.empty()) parts.push_back(name);
      name.clear();
    } else {
      name += path[i];
    }
  }
  return parts;
}

std::string AsTyped(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// The real location of an existing entry, its last name kept as it is (a
// symlink given by name stays that name).
std::string RealLocation(const std::string& arg) {
  const auto parts = SplitHost(arg);
  char real[PATH_MAX];
  if (parts.empty() || parts.back() == "." || parts.back() == "..") {
    return realpath(arg.c_str(), real) != nullptr ? std::string(real) : std::string{};
  }
  const auto slash = arg.find_last_of('/', arg.find_last_not_of('/'));
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : arg.substr(0, slash));
  if (realpath(parent.c_str(), real) == nullptr) return {};
  return JoinHost(real, parts.back());
}

// A relative argument through the 8.3 view, name by name from the working
// directory; empty when a name on the way is not a plain directory.
std::string RelativeDosForm(const DosState& state, const std::vector<std::string>& parts) {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return {};
  std::string dir = cwd;
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 < parts.size()) {
      struct stat st {};
      if (lstat(JoinHost(dir, parts[i]).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    }
    if (!out.empty()) out += '\\';
    out += state.DosNameOf(dir, parts[i]);
    dir = JoinHost(dir, parts[i]);
  }
  return out;
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Where a host argument leads, followed name by name from the root or the
// working directory: each existing directory on the way where it really
// is (so ".." after a symlink climbs from its target, as the host does),
// the last name as typed, and from the first missing name on the names as
// written.
std::string HostLocation(const std::string& arg) {
  char buffer[PATH_MAX];
  std::string at = "/";
  if (!arg.starts_with('/')) {
    if (getcwd(buffer, sizeof buffer) == nullptr) return {};
    at = realpath(buffer, buffer) != nullptr ? buffer : "/";
  }
  const auto parts = SplitHost(arg);
  bool missing = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      at = ParentOf(at);
      continue;
    }
    const std::string next = JoinHost(at, parts[i]);
    missing = missing || (i + 1 < parts.size() && realpath(next.c_str(), buffer) == nullptr);
    at = missing || i + 1 == parts.size() ? next : std::string(buffer);
  }
  return at;
}

// An argument in DOS form already ("C:\DOCS", "\README.TXT") that names
// no host entry is the start-up's to read, not a host path.
bool TypedAsDosPath(const std::string& arg) {
  return arg.find('\\') != std::string::npos ||
         (arg.size() >= 2 && arg[1] == ':' && std::isalpha(static_cast<unsigned char>(arg[0])));
}

std::string DosForm(const DosState& state, const std::string& arg) {
  const auto parts = SplitHost(arg);
  const bool relative = !arg.starts_with('/');
  const bool dotted = std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p == "." || p == ".."; });
  // Relative stays relative only while the working directory is where the
  // current DOS directory points.
  const bool at_start = state.start_location && state.current_drive == state.start_location->drive &&
                        state.drives.at(state.current_drive).current == state.start_location->parts;
  if (relative && !dotted && at_start && !parts.empty()) {
    std::string form = RelativeDosForm(state, parts);
    if (!form.empty()) return form;
  }
  const std::string real = RealLocation(arg);
  if (real.empty()) return AsTyped(arg);
  const auto location = state.LocateHostPath(real);
  return location ? location->Text() : AsTyped(arg);
}

// A mask in an existing host directory named from the root or with "." or
// "..", "/home/ann/*.txt": the directory becomes its full DOS path, as such
// a file argument's does, and the name pattern follows it as typed. Empty
// for anything else.
std::string HostMaskDosForm(const DosState& state, const std::string& arg) {
  const std::size_t slash = arg.rfind('/');
  if (slash == std::string::npos || arg.find_first_of("*?", slash) == std::string::npos) return {};
  const std::string dir = slash == 0 ? "/" : arg.substr(0, slash);
  const auto parts = SplitHost(dir);
  const bool dotted = std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p == "." || p == ".."; });
  if (!arg.starts_with('/') && !dotted) return {};
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const std::string full = DosForm(state, dir);
  if (full.size() < 2 || full[1] != ':') return {};
  return (full.ends_with('\\') ? full : full + '\\') + arg.substr(slash + 1);
}

}  // namespace

std::string DosPathOfHost(const std::string& host_path) {
  char real[PATH_MAX];
  if (host_path.empty() || realpath(host_path.c_str(), real) == nullptr) return {};
  const auto location = CurrentDosState().LocateHostPath(real);
  return location ? location->Text() : std::string{};
}

std::vector<std::string> DosArguments(int argc, const char* const* argv) {
  DosState& state = CurrentDosState();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    struct stat st {};
    const bool exists = !arg.empty() && lstat(arg.c_str(), &st) == 0;
    if (!arg.empty() && (exists || !TypedAsDosPath(arg)) && !state.OnSomeDrive(HostLocation(arg))) {
      state.problems.push_back({arg + " is on no drive; see FVX_DRIVES", true});
      args.push_back(AsTyped(arg));
    } else if (!exists) {
      const std::string mask = HostMaskDosForm(state, arg);
      args.push_back(mask.empty() ? AsTyped(arg) : mask);
    } else {
      args.push_back(DosForm(state, arg));
    }
  }
  return args;
}

}  // namespace fvx
