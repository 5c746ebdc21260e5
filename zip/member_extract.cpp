// Member views and extraction; see member_extract.h.
//
// An empty member is found before the Browser opens it: the Browser's open
// reports an empty file as the status that ends the program, which for a
// member would leave the copy and the directory behind and the member list
// gone. Found here it is only a message, and the clean-up runs as always.
#include "zip/member_extract.h"

#include <cstdlib>

#include "browser/browser.h"
#include "dos/dos.h"
#include "services/shell_services.h"
#include "toolkit/exit.h"
#include "toolkit/mouse.h"

namespace fvx::zip {

namespace {

// Unit numbers of the messages shown here.
constexpr int kUnitNoTempDirectory = 10;
constexpr int kUnitSwapFailed = 11;
constexpr int kUnitNoRemove = 12;
constexpr int kUnitInvalidName = 13;
constexpr int kUnitEmpty = 14;
constexpr int kUnitExtractFailed = 15;
constexpr int kUnitNote = 16;

constexpr char kRefusedBytes[] = " <>|\"/\\:*?";

void Message(shell::ShellServices& shell, int unit, const char* text) {
  StatusCode code = 0;
  shell.ShowMessage(unit, code, text);
}

std::string HostTempDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

// The first of the names that can be made under `base`; "" when none.
std::string MakeUnder(const std::string& base, const std::string& member) {
  if (base.empty()) return {};
  for (int n = 0; n <= kTempDirAlternatives; ++n) {
    const std::string dir = DirPrefix(base) + kTempDirName + (n == 0 ? "" : std::to_string(n));
    if (dir.size() + 1 + member.size() > kPathNameMax) return {};
    if (MakeDirectory(dir) == doserr::kOk) return dir;
  }
  return {};
}

bool IsEmptyFile(const std::string& path) {
  SearchRec found;
  return FindFirst(path, dosattr::kReadOnly | dosattr::kHidden | dosattr::kSystem, found) ==
             doserr::kOk &&
         found.size == 0;
}

}  // namespace

void BrowseMemberCopy(shell::ShellServices& shell, Browser& browser, const std::string& path,
                      const std::string& note, GrowthHook growth) {
  if (IsEmptyFile(path)) {
    Message(shell, kUnitEmpty, kMemberEmpty);
    return;
  }
  browser.OpenFile(path);
  if (browser.TakeStatus() != 0) return;
  if (browser.OptionIsOn(bopt::kHex)) browser.ToggleHex();
  browser.SetGrowthHook(std::move(growth));
  if (!note.empty()) {
    // The note comes over the first screen of what it is about.
    browser.ShowWindow();
    browser.EndBusy();
    browser.UpdateStatus();
    Message(shell, kUnitNote, note.c_str());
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

bool MemberNameValid(const std::string& name) {
  if (name.empty() || name[0] == '-') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    for (const char* refused = kRefusedBytes; *refused != '\0'; ++refused) {
      if (c == *refused) return false;
    }
  }
  return true;
}

std::string ViewCommandLine(const std::string& archive, const std::string& member,
                            const std::string& temp_directory) {
  return "PKUNZIP -e " + archive + " " + member + " " + temp_directory + " > NUL";
}

std::string ExtractCommandLine(const std::string& archive, const std::string& member,
                               const std::string& target_directory) {
  return "PKUNZIP -o " + archive + " " + member + " " + target_directory + " > NUL";
}

std::string MakeTempDirectory(const std::string& start_dir, const std::string& member) {
  std::string dir = MakeUnder(start_dir, member);
  if (dir.empty()) dir = MakeUnder(DosPathOfHost(HostTempDirectory()), member);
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
  const std::string extracted = temp_directory + "\\" + sel.MemberName;
  const std::string line = ViewCommandLine(sel.ArchiveName, sel.MemberName, temp_directory);

  sel.MemberShown = true;
  shell.DisposeBrowser();
  if (sel.MouseEnabled) StopMouseEvents();
  shell.OpenMessageWindow(kGettingMember);
  const DosError result = RunCommand(line, true);
  shell.CloseMessageWindow();
  if (result != doserr::kOk) Message(shell, kUnitSwapFailed, kSwapFailed);
  if (sel.MouseEnabled) StartMouseEvents();
  const bool rebuilt = shell.SetupBrowser() && shell.CurrentBrowser() != nullptr;

  if (result == doserr::kOk && rebuilt) {
    BrowseMemberCopy(shell, *shell.CurrentBrowser(), extracted);
  }

  bool removed = true;
  if (FileExists(extracted)) removed = DeleteFile(extracted) == doserr::kOk;
  removed = RemoveDirectory(temp_directory) == doserr::kOk && removed;
  if (!removed) Message(shell, kUnitNoRemove, kNoRemoveTempDirectory);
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
  const DosError result =
      RunCommand(ExtractCommandLine(sel.ArchiveName, sel.MemberName, sel.CurrentDir), true);
  if (result != doserr::kOk || ChildReturnCode() != 0 ||
      !FileExists(DirPrefix(sel.CurrentDir) + sel.MemberName)) {
    Message(shell, kUnitExtractFailed, kExtractFailed);
  }
}

}  // namespace fvx::zip
