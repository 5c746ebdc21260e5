// pkunzip: answers the viewer's unzipper command lines with unzip.
//
//   pkunzip -e ARCHIVE MEMBER DIR   extract MEMBER into DIR, never overwriting
//   pkunzip -o ARCHIVE MEMBER DIR   the same, replacing an existing file
//
// MEMBER is matched case-insensitively against the members' names after
// their last "/" (or "\"); the first regular file that matches is taken,
// never a directory, a symlink or an encrypted member. The member names
// come from the archive and may hold anything, so nothing is left for a
// shell or for unzip to interpret:
//   - the candidates are read from the central directory here, byte exact;
//   - unzip gets the stored name with "*", "?", "[", "]", "\" and a
//     leading "-" escaped, so it matches that one member only, and the
//     archive as /proc/self/fd/3 of a descriptor opened here, so the
//     archive name is never a pattern either;
//   - unzip runs with UNZIP, UNZIPOPT, ZIPINFO and ZIPINFOOPT removed from
//     its environment, standard input from /dev/null and in a session of
//     its own (no terminal to ask a password on), writing to standard
//     output only (-p);
//   - its output goes to a new temporary file inside DIR (O_EXCL), which
//     is renamed into place under the member's name in upper case only
//     when unzip succeeded and wrote exactly the member's size; every file
//     operation is relative to the opened DIR and uses a name without "/",
//     so nothing is written outside DIR.
// The existing file that -o replaces is the one the DOS name resolves to
// (a file whose name differs only in case). Exit status 0 on success.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/dos_spawn.h"
#include "tools/zip_central_directory.h"

namespace {

// Exit statuses.
constexpr int kUsage = 2;
constexpr int kBadArchive = 3;
constexpr int kNotFound = 11;
constexpr int kRefused = 12;
constexpr int kExists = 13;
constexpr int kFailed = 14;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "pkunzip: %s\n", message.c_str());
  return status;
}

struct Options {
  bool overwrite = false;
  std::string archive, member, dir;
};

bool ParseArguments(int argc, char** argv, Options& o) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    for (const char* c = argv[i] + 1; *c != '\0'; ++c) {
      if (*c == 'o' || *c == 'O') {
        o.overwrite = true;
      } else if (*c != 'e' && *c != 'E') {
        return false;
      }
    }
  }
  if (argc - i != 3) return false;
  o.archive = argv[i];
  o.member = argv[i + 1];
  o.dir = argv[i + 2];
  return true;
}

// The name after the last "/" or "\"; a directory member's trailing
// separator does not count, so "DOCS" finds "docs/" (and refuses it).
std::string BaseName(std::string name) {
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const auto cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// A path given as a DOS path (letter and ":") goes through the drive table.
std::string ToHost(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return path;
  fvx::DosSession session;
  return fvx::HostPath(path);
}

// The stored name as an unzip pattern that matches only itself.
std::string EscapeForUnzip(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (c == '-' && i == 0)) out += '\\';
    out += c;
  }
  return out;
}

std::vector<std::string> ListDirectory(int dir_fd) {
  std::vector<std::string> names;
  const int copy = dup(dir_fd);
  DIR* d = copy >= 0 ? fdopendir(copy) : nullptr;
  if (d == nullptr) {
    if (copy >= 0) close(copy);
    return names;
  }
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

int CreateTemporary(int dir_fd, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = ".pkunzip-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// unzip -p of one member into `out_fd`; true when it succeeded.
bool RunUnzip(int archive_fd, const std::string& stored_name, int out_fd) {
  const std::string unzip = fvx::FindOnPath("unzip");
  if (unzip.empty()) {
    Fail(kFailed, "unzip not found on PATH");
    return false;
  }
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int archive_copy = fcntl(archive_fd, F_DUPFD_CLOEXEC, 10);
  fvx::ChildSpec child;
  child.program = unzip;
  child.argv = {"unzip", "-p", "/proc/self/fd/3", EscapeForUnzip(stored_name)};
  child.env = fvx::ChildEnvironment({"UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"});
  child.stdin_fd = null;
  child.stdout_fd = out_fd;
  child.inherit = {{archive_copy, 3}};
  child.new_session = true;
  int pid = -1;
  const bool started = null >= 0 && archive_copy >= 0 && fvx::SpawnChild(child, pid) == 0;
  if (null >= 0) close(null);
  if (archive_copy >= 0) close(archive_copy);
  return started && fvx::WaitChild(pid) == 0;
}

// Renames the finished temporary file to `target`; without `replace` an
// existing target is kept (and the rename fails).
bool PutInPlace(int dir_fd, const std::string& temp, const std::string& target, bool replace) {
  if (replace) return renameat(dir_fd, temp.c_str(), dir_fd, target.c_str()) == 0;
  if (renameat2(dir_fd, temp.c_str(), dir_fd, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: a hard link fails on an
  // existing name just the same.
  if (linkat(dir_fd, temp.c_str(), dir_fd, target.c_str(), 0) != 0) return false;
  unlinkat(dir_fd, temp.c_str(), 0);
  return true;
}

int Extract(const Options& o) {
  const std::string wanted = fvx::dosnames::AsciiUpper(BaseName(o.member));
  if (wanted.empty() || wanted == "." || wanted == "..") return Fail(kUsage, "no member name");

  const std::string archive_path = ToHost(o.archive);
  const int archive_fd = open(archive_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (archive_fd < 0 || fstat(archive_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Fail(kBadArchive, "cannot open archive " + o.archive);
  }
  std::vector<pkunzip::ZipEntry> entries;
  std::string error;
  if (!pkunzip::ReadCentralDirectory(archive_fd, entries, error)) return Fail(kBadArchive, o.archive + ": " + error);

  const pkunzip::ZipEntry* chosen = nullptr;
  bool seen = false;
  for (const auto& e : entries) {
    if (fvx::dosnames::AsciiUpper(BaseName(e.name)) != wanted) continue;
    seen = true;
    if (e.IsRegularFile() && !e.IsEncrypted()) {
      chosen = &e;
      break;
    }
  }
  if (chosen == nullptr) {
    return seen ? Fail(kRefused, o.member + ": not a plain file member (directory, symlink or encrypted)")
                : Fail(kNotFound, o.member + ": no such member");
  }
  int same_name = 0;
  for (const auto& e : entries) same_name += e.name == chosen->name ? 1 : 0;
  if (same_name > 1) return Fail(kRefused, o.member + ": stored more than once");

  const std::string dir_path = ToHost(o.dir);
  const int dir_fd = open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return Fail(kFailed, "cannot open directory " + o.dir);

  // The file the DOS name already resolves to, if any.
  std::string target = wanted;
  const auto table = fvx::dosnames::BuildNameTable(ListDirectory(dir_fd));
  if (const auto* existing = fvx::dosnames::FindByDosName(table, wanted)) {
    if (!o.overwrite) return Fail(kExists, wanted + " exists; not overwritten");
    struct stat existing_st {};
    if (fstatat(dir_fd, existing->host.c_str(), &existing_st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(existing_st.st_mode)) {
      return Fail(kRefused, wanted + " exists and is not a plain file");
    }
    target = existing->host;
  }

  std::string temp;
  const int out_fd = CreateTemporary(dir_fd, temp);
  if (out_fd < 0) return Fail(kFailed, "cannot create a file in " + o.dir);
  const bool extracted = RunUnzip(archive_fd, chosen->name, out_fd);
  struct stat out_st {};
  const bool complete = extracted && fstat(out_fd, &out_st) == 0 &&
                        static_cast<std::uint64_t>(out_st.st_size) == chosen->uncompressed_size;
  const bool closed = close(out_fd) == 0;
  if (!complete || !closed || !PutInPlace(dir_fd, temp, target, o.overwrite)) {
    unlinkat(dir_fd, temp.c_str(), 0);
    return Fail(kFailed, complete ? "cannot put " + wanted + " in place" : "extraction of " + o.member + " failed");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: pkunzip -e|-o ARCHIVE MEMBER DIR\n");
    return kUsage;
  }
  return Extract(options);
}
