// Archives other than ZIP (tar and its compressed forms, 7z, cpio, ISO
// 9660, ar) in the member list of ZIPs.
//
// The archive library (archive/archive_reader.h) reads them; the list,
// its keys and its messages are the ZIP list's. A member is viewed from a
// background copy of its data in a private temporary file, under the name
// "ARCHIVE\MEMBER" (a path no real file can have, since the archive is a
// file), with "MEMBER => ARCHIVE" on the status line, and the copy goes
// when the view ends. Ctrl-U extracts it into CurrentDir.
//
// Hostile entries never write outside: only regular files are viewed or
// extracted (no links, directories or devices), under the listed name
// after the last "/" alone, which must pass the ZIP names' check, and for
// extraction also be a name DOS can hold and no device.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/archive_reader.h"

namespace fvx::shell {
class ShellServices;
}  // namespace fvx::shell

namespace fvx::zip {

class MemberTable;

inline constexpr char kTooManyMembers[] = "Too many members";
inline constexpr char kOverwriteQuestion[] = "File exists. Overwrite it?";

// The path is a ZIP by name, or a file the archive library lists.
bool IsArchiveFile(const std::string& dos_path);

// For a name on the command line: the path is an archive whose member
// list can show, a ZIP by name that begins with a local header or another
// archive by its bytes. A file named .ZIP that is none is viewed as bytes.
bool OpensMemberList(const std::string& dos_path);

// One archive of another kind, as listed last.
class OtherArchive {
 public:
  // Reads the entries of `dos_path` into `table` (at most its capacity;
  // "Too many members" is shown past it) and keeps them; gives the count.
  int ReadInto(shell::ShellServices& shell, const std::string& dos_path, MemberTable& table);

  // Member `item` (from 1) of the list read last, viewed or extracted as
  // Return and Ctrl-U in the list ask; ArchiveName and MemberName are set.
  void ViewMember(shell::ShellServices& shell, int item) const;
  void ExtractMember(shell::ShellServices& shell, int item) const;

 private:
  // The entry of `item` when it may be viewed or written under MemberName;
  // otherwise "Invalid member name" has been shown and nullptr given.
  const archive::ArchiveEntry* Usable(shell::ShellServices& shell, int item) const;

  std::string host_path_;
  std::vector<archive::ArchiveEntry> entries_;
};

}  // namespace fvx::zip
