// Archives other than ZIP; see other_archive.h.
//
// The list keeps every entry in archive order, directories and links
// included, so record k is entry k - 1 and the list shows what the archive
// holds; only Return and Ctrl-U refuse what they cannot safely use.
#include "zip/other_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "browser/browser.h"
#include "dos/background_copy.h"
#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/free_space.h"
#include "dos/viewed_copy.h"
#include "services/shell_services.h"
#include "toolkit/screen.h"
#include "toolkit/types.h"
#include "zip/copy_progress.h"
#include "zip/member_extract.h"
#include "zip/member_table.h"

namespace fvx::zip {

namespace {

// Unit numbers of the messages shown here.
constexpr int kUnitTooMany = 20;
constexpr int kUnitInvalidName = 21;
constexpr int kUnitNoCopy = 22;
constexpr int kUnitExtractFailed = 23;
constexpr int kUnitEmpty = 24;
constexpr int kUnitCopyEnd = 25;
constexpr int kUnitExtracted = 26;

constexpr std::size_t kChunk = 1024 * 1024;
constexpr char kCopyFileName[] = "MEMBER";

void Message(shell::ShellServices& shell, int unit, const std::string& text) {
  StatusCode code = 0;
  shell.ShowMessage(unit, code, text);
  shell.ClearRow(ScreenRows());  // the list takes keys again: no stale request under it
}

std::int32_t Clamped(std::int64_t size) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(size, 0, std::numeric_limits<std::int32_t>::max()));
}

// Writes the source into `file` while the file system has room; false on
// damage, a read or write failure, or a full disk.
bool CopyInto(ByteSource& source, DosFile& file, const std::string& host_dir) {
  std::vector<std::uint8_t> buffer(kChunk);
  std::int64_t room = RoomToWrite(host_dir);
  for (;;) {
    const SourceRead read = source.Read(buffer.data(), buffer.size());
    if (static_cast<std::int64_t>(read.got) > room) return false;
    room -= static_cast<std::int64_t>(read.got);
    std::uint32_t written = 0;
    if (read.got > 0 &&
        (file.Write(buffer.data(), static_cast<std::uint32_t>(read.got), written) != doserr::kOk ||
         written != read.got)) {
      return false;
    }
    if (read.end == SourceEnd::kEnd) return true;
    if (read.end != SourceEnd::kNone) return false;
  }
}

}  // namespace

bool IsArchiveFile(const std::string& dos_path) {
  if (dos_path.empty()) return false;
  if (IsZipName(dos_path)) return true;
  const std::string host = HostPath(dos_path);
  return !host.empty() && archive::IsArchive(host);
}

bool OpensMemberList(const std::string& dos_path) {
  if (!IsZipName(dos_path)) return IsArchiveFile(dos_path);
  DosFile file;
  char head[4] = {};
  std::uint32_t got = 0;
  return file.OpenRead(dos_path) == doserr::kOk && file.Read(head, 4, got) == doserr::kOk &&
         got == 4 && std::string(head, 4) == std::string("PK\x03\x04", 4);
}

int OtherArchive::ReadInto(shell::ShellServices& shell, const std::string& dos_path,
                           MemberTable& table) {
  host_path_ = HostPath(dos_path);
  entries_.clear();
  table.SetFilled(0, "");  // no stale records count when this is no archive
  if (host_path_.empty() || !table.Allocated()) return 0;
  archive::ArchiveListing listing = archive::ListArchive(host_path_, kMemberCapacity);
  if (!listing.is_archive) return 0;
  const int count = static_cast<int>(listing.entries.size());
  for (int k = 1; k <= count; ++k) {
    const archive::ArchiveEntry& entry = listing.entries[static_cast<std::size_t>(k - 1)];
    ZipMemberRecord& record = table[k];
    record = ZipMemberRecord{};
    record.SetName(RecordName(entry.path));
    record.uncompressed_size = Clamped(entry.size);
    record.compressed_size = record.uncompressed_size;  // not stored per member
    record.date_time = entry.dos_time_date;
  }
  table.SetFilled(count, listing.method);
  entries_ = std::move(listing.entries);
  if (listing.more) Message(shell, kUnitTooMany, kTooManyMembers);
  return count;
}

const archive::ArchiveEntry* OtherArchive::Usable(shell::ShellServices& shell, int item) const {
  const std::string& name = shell.Selection().MemberName;
  if (item < 1 || static_cast<std::size_t>(item) > entries_.size() ||
      entries_[static_cast<std::size_t>(item - 1)].kind != archive::EntryKind::kFile ||
      !MemberNameValid(name) || name == "." || name == "..") {
    Message(shell, kUnitInvalidName, kInvalidMemberName);
    return nullptr;
  }
  return &entries_[static_cast<std::size_t>(item - 1)];
}

void OtherArchive::ViewMember(shell::ShellServices& shell, int item) const {
  if (Usable(shell, item) == nullptr) return;
  shell::SelectionState& sel = shell.Selection();
  std::unique_ptr<ByteSource> source =
      archive::OpenMember(host_path_, static_cast<std::size_t>(item - 1));
  if (!source) {
    Message(shell, kUnitExtractFailed, kExtractFailed);
    return;
  }
  BackgroundCopy copy(std::move(source), kCopyFileName, std::numeric_limits<FilePos>::max());
  if (copy.SetupError() != 0) {
    Message(shell, kUnitNoCopy, kNoTempDirectory);
    return;
  }
  // The view opens on the first screen's bytes and shows the rest come.
  shell.OpenMessageWindow(kUnpackingNote);
  const bool stopped = WaitForFirstScreen(copy, kFirstScreenBytes);
  shell.CloseMessageWindow();
  // Esc before anything came: the user left the member, which is not empty.
  if (stopped && copy.Copied() == 0) return;

  const std::string view_name = DirPrefix(sel.ArchiveName) + sel.MemberName;
  SetViewedCopy(view_name, copy.HostFile());
  sel.MemberShown = true;
  if (Browser* browser = shell.CurrentBrowser()) {
    browser->CloseFile();
    if (copy.Copied() == 0) {
      Message(shell, kUnitEmpty, kMemberEmpty);
    } else {
      GrowthHook growth;
      if (!copy.Done()) {
        growth = {[&copy] { return !copy.Done(); },
                  [&shell, &copy] {
                    const std::string note = CopyEndNote(copy);
                    // Over the view, whose status line comes back by itself.
                    StatusCode code = 0;
                    if (!note.empty()) shell.ShowMessage(kUnitCopyEnd, code, note);
                  },
                  kUnpackingNote};
      }
      BrowseMemberCopy(shell, *browser, view_name, copy.Done() ? CopyEndNote(copy) : "",
                       std::move(growth));
    }
  }
  sel.MemberShown = false;
  ClearViewedCopy(view_name);
}

void OtherArchive::ExtractMember(shell::ShellServices& shell, int item) const {
  if (Usable(shell, item) == nullptr) return;
  shell::SelectionState& sel = shell.Selection();
  const std::string upper = UpcaseString(sel.MemberName);
  if (!dosnames::IsLegalShortName(upper) || dosnames::DeviceOf(upper) != dosnames::DeviceName::kNone) {
    Message(shell, kUnitInvalidName, kInvalidMemberName);
    return;
  }
  const std::string target = DirPrefix(sel.CurrentDir) + upper;
  std::uint8_t attr = 0;
  const bool existed = GetFileAttributes(target, attr) == doserr::kOk;
  if (existed) {
    // Never over a file the user may not write, something that is not a
    // plain file, or the archive the member comes from.
    DosFile archive;
    const bool is_archive =
        archive.OpenRead(sel.ArchiveName) == doserr::kOk && archive.SameFileAs(target);
    const bool plain = (attr & (dosattr::kDirectory | dosattr::kSystem)) == 0;
    // Root may write any file, so DOS does not call it read-only: a file
    // without any write permission is refused all the same.
    struct stat st {};
    const bool no_write_bit = stat(HostPath(target).c_str(), &st) == 0 &&
                              (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (is_archive || !plain || no_write_bit || (attr & dosattr::kReadOnly) != 0) {
      Message(shell, kUnitExtractFailed, kExtractFailed);
      return;
    }
    const bool yes = shell.AskOverwrite(kOverwriteQuestion, 'N');
    shell.ClearRow(ScreenRows());
    if (!yes) return;
  }
  std::unique_ptr<ByteSource> source =
      archive::OpenMember(host_path_, static_cast<std::size_t>(item - 1));
  DosFile file;
  if (!source || file.Create(target) != doserr::kOk) {
    Message(shell, kUnitExtractFailed, kExtractFailed);
    return;
  }
  shell.OpenMessageWindow(kUnpackingNote);
  const bool copied = CopyInto(*source, file, HostPath(sel.CurrentDir));
  shell.CloseMessageWindow();
  if (!copied) {
    file.Abandon();  // a file it was to replace stays as it was
    if (!existed) DeleteFile(target);
    Message(shell, kUnitExtractFailed, kExtractFailed);
  } else if (file.Close() != doserr::kOk) {
    Message(shell, kUnitExtractFailed, kExtractFailed);
  } else {
    const std::string host = HostPath(target);
    Message(shell, kUnitExtracted, kExtractedTo + host.substr(host.rfind('/') + 1));
  }
}

}  // namespace fvx::zip
