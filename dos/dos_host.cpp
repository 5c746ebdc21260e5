// Host-side helpers of the DOS layer: listing a directory, joining host
// paths, the inside-the-drive test and the DOS attributes of an entry.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dos/dos_state.h"

namespace fvx {

std::vector<std::string> ListHostDirectory(const std::string& dir, int* error) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    if (error != nullptr) *error = errno;
    return names;
  }
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(d);
  if (error != nullptr) *error = 0;
  return names;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool InsideRoot(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::string DosState::DosNameOf(const std::string& dir, const std::string& host_name) const {
  const auto view = names.View(dir);  // held: a view not kept dies with its last holder
  if (const auto* e = view->FindByHostName(host_name)) return e->dos;
  // Not listed (the directory cannot be read): the name as the view would
  // give it when it were alone.
  return dosnames::BuildNameTable({host_name}).front().dos;
}

std::uint8_t HostAttributes(const std::string& root, const std::string& dir, const std::string& name,
                            struct stat& st, int dir_fd) {
  // Through the directory's descriptor when there is one: the kernel then
  // looks up one name, not the whole path, for each entry of a find.
  const bool relative = dir_fd >= 0;
  const std::string path = relative ? name : JoinHost(dir, name);
  const int at = relative ? dir_fd : AT_FDCWD;
  std::uint8_t attr = name.starts_with('.') ? dosattr::kHidden : 0;
  if (fstatat(at, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return attr | dosattr::kSystem;
  if (S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    struct stat target {};
    if (realpath(JoinHost(dir, name).c_str(), real) == nullptr || !InsideRoot(root, real) ||
        stat(real, &target) != 0) {
      return attr | dosattr::kSystem;  // not followed: seen, but never opened or entered
    }
    st = target;
  }
  if (S_ISDIR(st.st_mode)) {
    attr |= dosattr::kDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    attr |= dosattr::kSystem;
  }
  if (faccessat(at, path.c_str(), W_OK, AT_EACCESS) != 0) attr |= dosattr::kReadOnly;
  return attr;
}

}  // namespace fvx
