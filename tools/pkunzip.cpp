// pkunzip: answers the viewer's unzipper command lines with unzip.
//
//   pkunzip -e [-@POS] ARCHIVE MEMBER DIR   extract MEMBER into DIR, never overwriting
//   pkunzip -o [-@POS] ARCHIVE MEMBER DIR   the same, replacing an existing file
//
// With -@POS the member is the one whose local header begins at byte POS
// of the archive (the viewer's choice, whatever names the members share),
// and MEMBER must be its name as the viewer lists it. Without it, MEMBER
// is matched against the members' last components (member_choice.h:
// exactly, else ignoring case, else, for 12 characters, the one longer
// name it begins). Only a regular file is taken, never a directory, a
// symlink or an encrypted member. A MEMBER in double quotes (a name with a
// blank, as the viewer writes it) is taken without them. The output is
// named MEMBER in upper case (the viewer's case rule), which must be a
// name DOS could hold. The member names come from the archive and may hold
// anything, so nothing is left for a shell or for unzip to interpret:
//   - the candidates are read from the central directory here, byte exact;
//   - unzip gets the member's name as it sees it itself (it turns names of
//     archives made on DOS into its own character set), with "*", "?",
//     "[", "]", "\" and a leading "-" escaped, so it matches that one
//     member only, and the archive as /proc/self/fd/3 of a descriptor
//     opened here, so the archive name is never a pattern either;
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
// (a file whose name differs only in case); it is never a file without
// write permission (for the user, or for anyone), nor the archive itself.
// A member larger than the free space of DIR is not begun. Exit status 0
// on success, 17 when the disk is full.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/entry_names.h"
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
constexpr int kDiskFull = 17;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "pkunzip: %s\n", message.c_str());
  return status;
}

struct Options {
  bool overwrite = false;
  bool by_position = false;
  std::uint64_t position = 0;
  std::string archive, member, dir;
};

// "-@POS": decimal digits only.
bool ParsePosition(const char* text, Options& o) {
  if (*text == '\0') return false;
  std::uint64_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9' || value > (UINT64_MAX - 9) / 10) return false;
    value = value * 10 + static_cast<std::uint64_t>(*text - '0');
  }
  o.by_position = true;
  o.position = value;
  return true;
}

std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

bool ParseArguments(int argc, char** argv, Options& o) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    if (argv[i][1] == '@') {
      if (!ParsePosition(argv[i] + 2, o)) return false;
      continue;
    }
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
  o.member = Unquoted(argv[i + 1]);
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

// Which name unzip must be given for entry `index`: its own view of the
// name when it lists one per member, else the stored name. "" when that
// name would match another member too.
std::string UnzipPattern(int archive_fd, const std::vector<pkunzip::ZipEntry>& entries, std::size_t index) {
  std::vector<std::string> names;
  if (!pkunzip::ListUnzipNames(archive_fd, names) || names.size() != entries.size()) {
    names.clear();
    for (const auto& e : entries) names.push_back(e.name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != index && names[i] == names[index]) return {};
  }
  return EscapeForUnzip(names[index]);
}

bool Writable(int dir_fd, const std::string& name, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) == 0;
}

int Extract(const Options& o) {
  const std::string member = BaseName(o.member);
  const std::string wanted = fvx::UpcaseString(member);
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
  const pkunzip::MemberChoice choice = o.by_position ? pkunzip::ChooseMemberAt(entries, o.position, member)
                                                     : pkunzip::ChooseMember(entries, member);
  switch (choice.result) {
    case Result::kChosen:
      break;
    case Result::kNotFound:
      return Fail(kNotFound, o.member + (o.by_position ? ": no such member there" : ": no such member"));
    case Result::kAmbiguous:
      return Fail(kRefused, o.member + ": names more than one member");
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
  const auto table = fvx::dosnames::BuildNameTable(fvx::EntryNames(dir_fd));
  if (const auto* existing = fvx::dosnames::FindByDosName(table, wanted)) {
    if (!o.overwrite) return Fail(kExists, wanted + " exists; not overwritten");
    struct stat existing_st {};
    if (fstatat(dir_fd, existing->host.c_str(), &existing_st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(existing_st.st_mode)) {
      return Fail(kRefused, wanted + " exists and is not a plain file");
    }
    if (existing_st.st_dev == st.st_dev && existing_st.st_ino == st.st_ino) {
      return Fail(kRefused, wanted + " is the archive itself");
    }
    if (!Writable(dir_fd, existing->host, existing_st)) return Fail(kRefused, wanted + " is read-only");
    target = existing->host;
  }
  struct statvfs vfs {};
  if (fstatvfs(dir_fd, &vfs) == 0 &&
      chosen.uncompressed_size > static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize) {
    return Fail(kDiskFull, o.member + ": more than the disk has free");
  }

  pkunzip::TemporaryOutput output(dir_fd);
  if (!output.Create()) return Fail(kFailed, "cannot create a file in " + o.dir);
  const std::string pattern =
      UnzipPattern(archive_fd, entries, static_cast<std::size_t>(&chosen - entries.data()));
  if (pattern.empty()) return Fail(kRefused, o.member + ": unzip cannot tell it from another member");
  switch (pkunzip::RunUnzipBounded(archive_fd, pattern, chosen.uncompressed_size, output.Fd())) {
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
    case pkunzip::UnzipOutcome::kDiskFull:
      return Fail(kDiskFull, o.member + ": the disk is full");
  }
  if (!output.PutInPlace(target, o.overwrite)) return Fail(kFailed, "cannot put " + wanted + " in place");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: pkunzip -e|-o [-@POS] ARCHIVE MEMBER DIR\n");
    return kUsage;
  }
  return Extract(options);
}
