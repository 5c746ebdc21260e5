// Helpers of the directory tree's tests: directories made on the host and
// mounted as drives, a scripted toolkit session, and a stand-in for the
// shell that records what the picker asks of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "services/shell_services.h"
#include "tests/filesel/fake_shell_services.h"
#include "tests/support/scripted_session.h"
#include "tests/support/temp_dir.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/glyphs.h"

namespace fvx::filesel::test {

namespace fs = std::filesystem;

// The shell as the picker sees it: working notes and help are recorded,
// everything else does nothing.
using FakeServices = fvx::test::FakeShellServices;

// Code page 437 bytes as UTF-8, for comparing tree lines with literals.
inline std::string Glyphs(const std::string& bytes) { return fvx::test::Utf8(Cp437ToUtf8(bytes)); }

class TreeTest : public ::testing::Test {
 protected:
  // Directories below a host directory ("DOS/UTIL" makes both), made before
  // the DOS session starts.
  static void MakeDirs(const fs::path& root, const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) fs::create_directories(root / dir);
  }
  void MakeDirs(const std::vector<std::string>& dirs) { MakeDirs(c_.Path(), dirs); }
  // Drive C, and D when `with_d`; heap_bytes 0 is the default budget.
  void StartDos(bool with_d = false, std::int64_t heap_bytes = 0) {
    std::string drives = "C=" + c_.Path().string();
    if (with_d) drives += ";D=" + d_.Path().string();
    dos_ = std::make_unique<DosSession>(drives, heap_bytes);
  }

  // Columns first..last of a presented screen row, as UTF-8 glyphs.
  std::string Cells(ScreenRow row, ScreenCol first, ScreenCol last) {
    std::string bytes;
    for (ScreenCol col = first; col <= last; ++col) {
      bytes += static_cast<char>(s_.Console().CellAt(row, col).ch);
    }
    return Glyphs(bytes);
  }

  fvx::test::ScriptedSession s_;
  fvx::test::TempDir c_{"fvx-tree-c"};
  fvx::test::TempDir d_{"fvx-tree-d"};
  std::unique_ptr<DosSession> dos_;
  ColorSet colors_ = fvx::test::PickColorsForTest();
};

}  // namespace fvx::filesel::test
