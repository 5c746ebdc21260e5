// pkunzip: answers the viewer's unzipper command lines with unzip.
//
//   pkunzip -e ARCHIVE MEMBER DIR   extract MEMBER into DIR, never overwriting
//   pkunzip -o ARCHIVE MEMBER DIR   the same, replacing an existing file
//
// MEMBER is matched case-insensitively against the members' last components
// (member_choice.h: a 12-character MEMBER, the most the viewer's list
// keeps, also stands for the one longer name it begins); the first regular
// file that matches is taken, never a directory, a symlink or an encrypted
// member. The output is named MEMBER in upper case, which must be a name
// DOS could hold. The member names come from the archive and may hold
// anything, so nothing is left for a shell or for unzip to interpret:
//   - the candidates are read from the central directory here, byte exact;
//   - unzip gets the stored name with "*", "?", "[", "]", "\" and a
//     leading "-" escaped, so it matches that one member only, and the
//     archive as /proc/self/fd/3 of a descriptor opened here, so the
//     archive name is never a pattern either;
//   - unzip runs with UNZIP, UNZIPOPT, ZIPINFO and ZIPINFOOPT removed from
//     its environment, standard input from /dev/null and in a session of
//     its own (no terminal to ask a password on), writing to a pipe only
//     (-p);
//   - what it writes goes to a new temporary file inside DIR (O_EXCL), never
//     more than the member's stated size (bounded_unzip.h), and is renamed
//     into place only when exactly that size arrived and unzip succeeded;
//     every file operation is relative to the opened DIR and uses a name
//     without "/", so nothing is written outside DIR.
// The existing file that -o replaces is the one the DOS name resolves to
// (a file whose name differs only in case). Exit status 0 on success.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "tools/bounded_unzip.h"
#include "tools/member_choice.h"
#include "tools/zip_central_directory.h"

namespace {

// Exit statuses.
constexpr int kUsage = 2;
constexpr int kBadArchive = 3;
constexpr int kNotFound = 11;
constexpr int kRefused = 12;
constexpr int kExists = 13;
constexpr int kFailed = 14;
constexpr int kBadName = 16;  // 15: interrupted by a signal (bounded_unzip.h)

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

// The MEMBER argument's last component: DOS separates with "\", the host
// with "/".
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
  rewinddir(d);  // the copy shares its position with every other listing of dir_fd
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

int Extract(const Options& o) {
  const std::string wanted = fvx::dosnames::AsciiUpper(BaseName(o.member));
  if (wanted.empty() || wanted == "." || wanted == "..") return Fail(kUsage, "no member name");
  if (!pkunzip::IsValidDosName(wanted)) return Fail(kBadName, o.member + ": not a name DOS can hold");

  const std::string archive_path = ToHost(o.archive);
  const int archive_fd = open(archive_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (archive_fd < 0 || fstat(archive_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Fail(kBadArchive, "cannot open archive " + o.archive);
  }
  std::vector<pkunzip::ZipEntry> entries;
  std::string error;
  if (!pkunzip::ReadCentralDirectory(archive_fd, entries, error)) return Fail(kBadArchive, o.archive + ": " + error);

  using Result = pkunzip::MemberChoice::Result;
  const pkunzip::MemberChoice choice = pkunzip::ChooseMember(entries, wanted);
  switch (choice.result) {
    case Result::kChosen:
      break;
    case Result::kNotFound:
      return Fail(kNotFound, o.member + ": no such member");
    case Result::kAmbiguous:
      return Fail(kRefused, o.member + ": begins the names of more than one member");
    case Result::kNotPlainFile:
      return Fail(kRefused, o.member + ": not a plain file member (directory, symlink or encrypted)");
    case Result::kStoredTwice:
      return Fail(kRefused, o.member + ": stored more than once");
  }
  const pkunzip::ZipEntry& chosen = *choice.entry;

  const std::string dir_path = ToHost(o.dir);
  const int dir_fd = open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return Fail(kFailed, "cannot open directory " + o.dir);
  pkunzip::RemoveStaleTemporaries(dir_fd);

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

  pkunzip::TemporaryOutput output(dir_fd);
  if (!output.Create()) return Fail(kFailed, "cannot create a file in " + o.dir);
  switch (pkunzip::RunUnzipBounded(archive_fd, EscapeForUnzip(chosen.name), chosen.uncompressed_size, output.Fd())) {
    case pkunzip::UnzipOutcome::kComplete:
      break;
    case pkunzip::UnzipOutcome::kTooLarge:
      return Fail(kRefused, o.member + ": more data than its stated size");
    case pkunzip::UnzipOutcome::kShort:
      return Fail(kFailed, o.member + ": less data than its stated size");
    case pkunzip::UnzipOutcome::kNoUnzip:
      return Fail(kFailed, "unzip not found on PATH");
    case pkunzip::UnzipOutcome::kFailed:
      return Fail(kFailed, "extraction of " + o.member + " failed");
  }
  if (!output.PutInPlace(target, o.overwrite)) return Fail(kFailed, "cannot put " + wanted + " in place");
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
