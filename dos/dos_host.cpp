// Host-side helpers of the DOS layer: joining host paths, real paths and
// the inside-the-drive test.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "dos/dos_state.h"

namespace fvx {

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::optional<std::string> RealPathIn(const std::string& dir, const std::string& name) {
  constexpr int kMaxLinks = 40;  // as the kernel allows on one path
  std::string at = dir;
  std::vector<std::string> pending{name};  // names still to walk, the next one last
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {  // `at` holds no symlink, so its parent is the lexical one
      const auto slash = at.find_last_of('/');
      at = slash == 0 || slash == std::string::npos ? "/" : at.substr(0, slash);
      continue;
    }
    std::string next = JoinHost(at, part);
    char target[PATH_MAX];
    const ssize_t length = readlink(next.c_str(), target, sizeof target);
    if (length < 0) {
      if (errno != EINVAL) return std::nullopt;  // missing, not searchable, or not a directory on the way
      at = std::move(next);                       // an entry, but no symlink
      if (at.size() >= PATH_MAX) return std::nullopt;
      continue;
    }
    if (static_cast<std::size_t>(length) >= sizeof target || ++links > kMaxLinks) return std::nullopt;
    const std::string_view text(target, static_cast<std::size_t>(length));
    if (text.starts_with('/')) at = "/";
    std::size_t end = text.size();
    while (end > 0) {  // the link's names, last first
      const auto slash = text.find_last_of('/', end - 1);
      const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
      pending.emplace_back(text.substr(begin, end - begin));
      if (slash == std::string_view::npos) break;
      end = slash;
    }
  }
  return at;
}

bool InsideRoot(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::string DosState::DosNameOf(const std::string& dir, const std::string& host_name) const {
  const auto view = names.View(dir);  // held: a view not kept dies with its last holder
  if (const auto e = view->FindByHostName(host_name)) return e->dos;
  // Not listed (the directory cannot be read): the name as the view would
  // give it when it were alone.
  return dosnames::BuildNameTable({host_name}).front().dos;
}

}  // namespace fvx
