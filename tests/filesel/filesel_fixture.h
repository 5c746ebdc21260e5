// Helpers of the file-selection tests: a scripted toolkit session, drives C
// and D on fresh temporary directories (C current, at its root), files with
// the dates a test gives them, and a shell that records what the picker
// asks of it.
//
//   File("SUB\\A.TXT", "abc", Stamp(1994, 3, 7, 14, 5));
//   auto list = List("C:\\SUB\\*.TXT");      // read, sorted by name
//   EXPECT_EQ(Names(*list), (Names{"D", "..", "A.TXT"}));
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filesel/dir_list.h"
#include "filesel/file_picker.h"
#include "services/shell_services.h"
#include "tests/filesel/fake_shell_services.h"
#include "tests/support/scripted_session.h"
#include "tests/support/temp_dir.h"
#include "tests/toolkit/test_colors.h"

namespace fvx::test {

using Names = std::vector<std::string>;

// A local date and time for a file's modification time.
struct Stamp {
  int year = 1994, month = 1, day = 1, hour = 0, minute = 0;
};

// The shell as the picker sees it: its state, and a record of the help,
// the working notes and the messages it was asked for.
using RecordingShell = FakeShellServices;

class FileselTest : public ::testing::Test {
 protected:
  FileselTest() {
    std::filesystem::create_directories(c_);
    std::filesystem::create_directories(d_);
    dos_ = std::make_unique<DosSession>("C=" + c_.string() + ";D=" + d_.string());
    ChangeDirectory("C:\\");
  }

  // A file under drive C's directory (or D's, for a name starting "D:"),
  // "\" between names.
  void File(const std::string& dos_name, const std::string& bytes = "x",
            std::optional<Stamp> when = std::nullopt) {
    const std::filesystem::path path = HostOf(dos_name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    if (when) SetTime(path, *when);
  }
  void Dir(const std::string& dos_name, std::optional<Stamp> when = std::nullopt) {
    const std::filesystem::path path = HostOf(dos_name);
    std::filesystem::create_directories(path);
    if (when) SetTime(path, *when);
  }
  std::filesystem::path HostOf(std::string dos_name) const {
    std::filesystem::path root = c_;
    if (dos_name.starts_with("D:")) {
      root = d_;
      dos_name.erase(0, 2);
    }
    for (char& ch : dos_name) {
      if (ch == '\\') ch = '/';
    }
    while (dos_name.starts_with("/")) dos_name.erase(0, 1);
    return root / dos_name;
  }
  static void SetTime(const std::filesystem::path& path, const Stamp& when) {
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_hour = when.hour;
    tm.tm_min = when.minute;
    tm.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
  }

  // A list set up as the file picker sets up its own (drives, upper case,
  // the full line, by name), reading `mask` with every attribute. Its
  // statuses are recorded in `reports_`.
  std::unique_ptr<DirectoryList> List(const std::string& mask,
                                      std::uint8_t attr = dosattr::kAny) {
    auto list = DirectoryList::CreateDirList({20, 4, 60, 22}, PickColorsForTest(), 0,
                                             FilePicker::kMemorySize);
    list->SetErrorHandler([this](int, StatusCode& code, const std::string& message) {
      reports_.push_back(std::to_string(code) + " " + message);
    });
    list->SetListOptions(dlopt::kUpperDirs | dlopt::kUpperFiles | dlopt::kDrives);
    list->SetDriveMarkers("", ":");
    list->SetSortRoutine(SortOrder::kByName);
    list->SetFullFormat("<dir>", "mm/dd/yy", "hh:mmt");
    list->SetMask(mask, attr);
    list->LoadList();
    return list;
  }
  static Names NamesOf(const DirectoryList& list) {
    Names names;
    for (int n = 1; n <= list.Count(); ++n) names.push_back(list.EntryName(n));
    return names;
  }
  static std::vector<int> MarksOf(const DirectoryList& list) {
    std::vector<int> marked;
    for (int n = 1; n <= list.Count(); ++n) {
      if (list.IsMarked(n)) marked.push_back(n);
    }
    return marked;
  }

  std::unique_ptr<FilePicker> Picker() {
    return FilePicker::SetupFilePicker(shell_, PickColorsForTest());
  }

  ScriptedSession session_{25};
  TempDir temp_{"fvx-filesel"};
  const std::filesystem::path c_ = temp_.Path() / "c";
  const std::filesystem::path d_ = temp_.Path() / "d";
  std::unique_ptr<DosSession> dos_;
  RecordingShell shell_;
  std::vector<std::string> reports_;
};

}  // namespace fvx::test
