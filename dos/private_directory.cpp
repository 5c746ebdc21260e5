// Temporary directories and free space; see dos.h.
//
// A directory made for one user's temporary files is 0700 from the start
// (mkdir and mkdtemp create it so, whatever the umask), so no other user
// can list, read or plant anything in it at any moment; in a shared
// temporary directory its name is also one nobody can guess in advance, so
// nobody can take it first.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_errors.h"
#include "dos/dos_state.h"
#include "dos/entry_names.h"

namespace fvx {

namespace {

std::string HostTemporaryRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

}  // namespace

std::string MakeHostTemporaryDirectory(const std::string& prefix) {
  std::string pattern = HostTemporaryRoot() + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return {};
  const std::string host = name.data();
  std::string dos = DosPathOfHost(host);
  if (dos.empty()) rmdir(host.c_str());
  return dos;
}

DosError RemoveDirectoryAndFiles(const std::string& path) {
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  if (!t.IsDirectory() || t.IsRoot()) return doserr::kPathNotFound;
  struct stat st {};
  if (lstat(t.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return doserr::kPathNotFound;
  const int dir_fd = open(t.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_fd < 0) return DosErrorFromErrno(errno, DosOperation::kRemoveDirectory);
  const std::vector<std::string> names = EntryNames(dir_fd);
  // Entries are unlinked, never followed: a link planted here goes, not
  // what it points to. A directory inside is not ours and stays.
  for (const std::string& name : names) unlinkat(dir_fd, name.c_str(), 0);
  close(dir_fd);
  CurrentDosState().names.Forget(t.host);
  return RemoveDirectory(path);
}

DosError DiskFree(const std::string& path, std::int64_t& bytes) {
  bytes = 0;
  const HostTarget t = CurrentDosState().Resolve(path);
  if (t.error != 0) return t.error;
  struct statvfs vfs {};
  const std::string& where = t.exists ? t.host : t.dir;
  if (statvfs(where.c_str(), &vfs) != 0) return DosErrorFromErrno(errno, DosOperation::kOpen);
  const auto available = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
  constexpr auto kLargest = static_cast<unsigned long long>(INT64_MAX);
  bytes = static_cast<std::int64_t>(available > kLargest ? kLargest : available);
  return doserr::kOk;
}

}  // namespace fvx
