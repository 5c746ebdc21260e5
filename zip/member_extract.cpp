// Member views and extraction; see member_extract.h.
//
// An empty member is found before the Browser opens it: the Browser's open
// reports an empty file as the status that ends the program, which for a
// member would leave the copy and the directory behind and the member list
// gone. Found here it is only a message, and the clean-up runs as always.
//
// Only a regular file is opened: whatever else the unzipper or anyone might
// have left under the member's name in the directory is not viewed. Its
// name is upper-cased as the unzipper names the copy and the Browser opens
// it: one rule (a-z and the code page 437 small letters) on both sides.
//
// A message shown over the member list is taken off the bottom row once its
// key is read, so the row does not go on asking for a key.
#include "zip/member_extract.h"

#include <cstdlib>

#include "browser/browser.h"
#include "dos/dos.h"
#include "dos/dos_names.h"
#include "services/shell_services.h"
#include "toolkit/exit.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"

namespace fvx::zip {

namespace {

// Unit numbers of the messages shown here.
constexpr int kUnitNoTempDirectory = 10;
constexpr int kUnitSwapFailed = 11;
constexpr int kUnitNoRemove = 12;
constexpr int kUnitInvalidName = 13;
constexpr int kUnitEmpty = 14;
constexpr int kUnitExtractFailed = 15;
constexpr int kUnitDiskFull = 16;
constexpr int kUnitExtracted = 17;
constexpr int kUnitNoFile = 19;
constexpr int kUnitNote = 20;

// What the Browser says of a file it cannot open.
constexpr char kNoMemberFile[] = "Unable to open file";

constexpr char kRefusedBytes[] = "<>|\"/\\:*?";

void Message(shell::ShellServices& shell, int unit, const std::string& text) {
  StatusCode code = 0;
  shell.ShowMessage(unit, code, text);
  shell.ClearRow(ScreenRows());
}

// The first of the names that can be made under `base`; "" when none.
std::string MakeUnder(const std::string& base, const std::string& member) {
  if (base.empty()) return {};
  for (int n = 0; n <= kTempDirAlternatives; ++n) {
    const std::string dir = DirPrefix(base) + kTempDirName + (n == 0 ? "" : std::to_string(n));
    if (dir.size() + 1 + member.size() > kPathNameMax) return {};
    if (MakePrivateDirectory(dir) == doserr::kOk) return dir;
  }
  return {};
}

bool IsPlainFile(std::uint8_t attr) { return (attr & (dosattr::kDirectory | dosattr::kSystem)) == 0; }

// Room for `bytes` more on the disk that holds `path`; true when the free
// space cannot be told (the unzipper still stops on a full disk).
bool RoomFor(const std::string& path, std::int64_t bytes) {
  std::int64_t free = 0;
  return DiskFree(path, free) != doserr::kOk || bytes <= free;
}

bool UnzipperFoundDiskFull() { return ChildReturnCode() == kUnzipperDiskFull; }

// The copy and the directory go when the view is left in any way; the
// normal way (Finish) reports what could not be removed, an unwinding (a
// halt, a signal that ends the program) removes whatever is there.
class TempDirectoryCleanup {
 public:
  TempDirectoryCleanup(shell::SelectionState& sel, std::string dir) : sel_(sel), dir_(std::move(dir)) {}
  ~TempDirectoryCleanup() {
    if (dir_.empty()) return;
    RemoveDirectoryAndFiles(dir_);
    sel_.MemberShown = false;
  }
  TempDirectoryCleanup(const TempDirectoryCleanup&) = delete;
  TempDirectoryCleanup& operator=(const TempDirectoryCleanup&) = delete;

  // The member's copy deleted and the directory removed; false when either
  // failed (both are then left as they are).
  bool Finish(const std::string& extracted) {
    bool removed = true;
    if (FileExists(extracted)) removed = DeleteFile(extracted) == doserr::kOk;
    removed = RemoveDirectory(dir_) == doserr::kOk && removed;
    dir_.clear();
    return removed;
  }

 private:
  shell::SelectionState& sel_;
  std::string dir_;
};

}  // namespace

void BrowseMemberCopy(shell::ShellServices& shell, Browser& browser, const std::string& path,
                      const std::string& note, GrowthHook growth) {
  // Only a regular file opens for reading; the name is no device's.
  DosFile copy;
  std::int64_t size = 0;
  if (copy.OpenRead(path) != doserr::kOk || copy.Size(size) != doserr::kOk) {
    // Nothing of that name (the unzipper failed), or not a file.
    Message(shell, kUnitNoFile, kNoMemberFile);
    return;
  }
  copy.Close();
  if (size == 0) {
    Message(shell, kUnitEmpty, kMemberEmpty);
    return;
  }
  browser.OpenFile(path);
  if (browser.TakeStatus() != 0) {
    shell.ClearRow(ScreenRows());
    return;
  }
  if (browser.OptionIsOn(bopt::kHex)) browser.ToggleHex();
  browser.SetGrowthHook(std::move(growth));
  if (!note.empty()) {
    // The note comes over the first screen of what it is about.
    browser.ShowWindow();
    browser.EndBusy();
    browser.UpdateStatus();
    Message(shell, kUnitNote, note);
  }
  browser.SetFileNameHook([&shell](const FileNameRequest& request, std::string& name) {
    return shell.PlainFileNamePrompt(request, name);
  });
  for (;;) {
    browser.RunWindow();
    const CommandCode command = browser.LastCommand();
    if (command != bcmd::cmdAutoScrollBack && command != shell::cmdAutoScrollForward) break;
    shell.RunAutoScroll(command == shell::cmdAutoScrollForward);
  }
  browser.SetGrowthHook({});
  browser.CloseFile();
}

namespace {

std::string PositionWord(FilePos position) {
  return position >= 0 ? "-@" + std::to_string(position) + " " : std::string();
}

}  // namespace

bool MemberNameValid(const std::string& name) {
  if (name.empty() || name[0] == '-' || name[0] == ' ') return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    for (const char* refused = kRefusedBytes; *refused != '\0'; ++refused) {
      if (c == *refused) return false;
    }
  }
  return !dosnames::IsReservedDeviceName(name);
}

std::string MemberWord(const std::string& member) {
  return member.find(' ') == std::string::npos ? member : "\"" + member + "\"";
}

std::string ViewCommandLine(const std::string& archive, FilePos position, const std::string& member,
                            const std::string& temp_directory) {
  return "PKUNZIP -e " + PositionWord(position) + archive + " " + MemberWord(member) + " " +
         temp_directory + " > NUL";
}

std::string ExtractCommandLine(const std::string& archive, FilePos position, const std::string& member,
                               const std::string& target_directory) {
  return "PKUNZIP -o " + PositionWord(position) + archive + " " + MemberWord(member) + " " +
         target_directory + " > NUL";
}

std::string MakeTempDirectory(const std::string& start_dir, const std::string& member) {
  std::string dir = MakeUnder(start_dir, member);
  if (dir.empty()) {
    dir = MakeHostTemporaryDirectory(kHostTempPrefix);
    if (!dir.empty() && dir.size() + 1 + member.size() > kPathNameMax) {
      RemoveDirectory(dir);
      dir.clear();
    }
  }
  return dir;
}

void ViewMember(shell::ShellServices& shell) {
  shell::SelectionState& sel = shell.Selection();
  if (!MemberNameValid(sel.MemberName)) {
    Message(shell, kUnitInvalidName, kInvalidMemberName);
    return;
  }
  const std::string temp_directory = MakeTempDirectory(sel.StartDir, sel.MemberName);
  if (temp_directory.empty()) {
    Message(shell, kUnitNoTempDirectory, kNoTempDirectory);
    return;
  }
  TempDirectoryCleanup cleanup(sel, temp_directory);
  const std::string extracted = UpcaseString(temp_directory + "\\" + sel.MemberName);
  if (!RoomFor(temp_directory, sel.MemberSize)) {
    cleanup.Finish(extracted);
    Message(shell, kUnitDiskFull, kDiskFull);
    return;
  }
  const std::string line = ViewCommandLine(sel.ArchiveName, sel.MemberPosition, sel.MemberName, temp_directory);

  sel.MemberShown = true;
  shell.DisposeBrowser();
  if (sel.MouseEnabled) StopMouseEvents();
  shell.OpenMessageWindow(kGettingMember);
  const DosError result = RunCommand(line, true);
  shell.CloseMessageWindow();
  if (result != doserr::kOk) Message(shell, kUnitSwapFailed, kSwapFailed);
  if (sel.MouseEnabled) StartMouseEvents();
  const bool rebuilt = shell.SetupBrowser() && shell.CurrentBrowser() != nullptr;

  if (result == doserr::kOk && UnzipperFoundDiskFull()) {
    Message(shell, kUnitDiskFull, kDiskFull);
  } else if (result == doserr::kOk && rebuilt) {
    BrowseMemberCopy(shell, *shell.CurrentBrowser(), extracted);
  }

  if (!cleanup.Finish(extracted)) Message(shell, kUnitNoRemove, kNoRemoveTempDirectory);
  sel.MemberShown = false;
  // Without a Browser nothing more can be viewed: the program ends as a
  // start-up without memory does.
  if (!rebuilt) Halt(shell::kHaltNoMemory);
}

void ExtractMember(shell::ShellServices& shell) {
  shell::SelectionState& sel = shell.Selection();
  if (!MemberNameValid(sel.MemberName)) {
    Message(shell, kUnitInvalidName, kInvalidMemberName);
    return;
  }
  // Upper case as the unzipper names the file and the DOS layer finds it.
  const std::string target = UpcaseString(DirPrefix(sel.CurrentDir) + sel.MemberName);
  std::uint8_t attr = 0;
  if (GetFileAttributes(target, attr) == doserr::kOk) {
    // Never over a file the user may not write, something that is not a
    // plain file, or the archive the member comes from.
    DosFile archive;
    const bool is_archive = archive.OpenRead(sel.ArchiveName) == doserr::kOk && archive.SameFileAs(target);
    if (is_archive || !IsPlainFile(attr) || (attr & dosattr::kReadOnly) != 0) {
      Message(shell, kUnitExtractFailed, kExtractFailed);
      return;
    }
    const bool yes = shell.AskOverwrite(shell::kOverwriteQuestion, 'N');
    shell.ClearRow(ScreenRows());
    if (!yes) return;
  }
  if (!RoomFor(sel.CurrentDir, sel.MemberSize)) {
    Message(shell, kUnitDiskFull, kDiskFull);
    return;
  }
  const DosError result =
      RunCommand(ExtractCommandLine(sel.ArchiveName, sel.MemberPosition, sel.MemberName, sel.CurrentDir), true);
  if (result == doserr::kOk && UnzipperFoundDiskFull()) {
    Message(shell, kUnitDiskFull, kDiskFull);
  } else if (result != doserr::kOk || ChildReturnCode() != 0 || !FileExists(target)) {
    Message(shell, kUnitExtractFailed, kExtractFailed);
  } else {
    const std::string host = HostPath(target);
    Message(shell, kUnitExtracted, kExtractedTo + host.substr(host.rfind('/') + 1));
  }
}

}  // namespace fvx::zip
