// Listing a directory open on a descriptor; see entry_names.h.
#include "dos/entry_names.h"

#include <dirent.h>
#include <unistd.h>

namespace fvx {

std::vector<std::string> EntryNames(int dir_fd) {
  std::vector<std::string> names;
  // The listing takes a copy of the descriptor, which closedir closes.
  const int copy = dup(dir_fd);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (dir == nullptr) {
    if (copy >= 0) close(copy);
    return names;
  }
  rewinddir(dir);  // the copy shares its position with every other listing of dir_fd
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace fvx
