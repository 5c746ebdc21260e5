// Host-side helpers of the DOS layer: listing a directory, joining host
// paths and the inside-the-drive test.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dos/dos_state.h"

namespace fvx {

std::vector<HostDirEntry> ListHostDirectory(const std::string& dir, int* error) {
  std::vector<HostDirEntry> entries;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    if (error != nullptr) *error = errno;
    return entries;
  }
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") entries.push_back({std::string(name), e->d_type});
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const HostDirEntry& a, const HostDirEntry& b) { return a.name < b.name; });
  if (error != nullptr) *error = 0;
  return entries;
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

}  // namespace fvx
