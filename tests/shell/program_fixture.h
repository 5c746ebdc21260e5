// A fixture for program tests: a scripted toolkit session and a DOS session
// whose drive C is a fresh temporary directory, files written into it, and
// the whole program run on a command line.
//
//   Start();                                 // 25 rows, the default heap
//   WriteFile("A.TXT", "hello\r\n");
//   DismissBanner().Keys({keys::F(10)});
//   auto end = RunFvx({"A.TXT"});
//
// Rows are read from what the console last presented: after a script runs
// out that is the screen the program was waiting on, before any window is
// taken down by the unwinding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_session.h"
#include "tests/support/temp_dir.h"
#include "dos/dos.h"
#include "shell/command_line.h"

namespace fvx::shell::test {

class ProgramTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Bring the sessions up; heap_bytes 0 is the default budget.
  void Start(int rows = 25, std::int64_t heap_bytes = 0, int cols = 80);

  void WriteFile(const std::string& name, const std::string& bytes);
  // "line 1\r\n" .. "line N\r\n".
  void WriteNumberedLines(const std::string& name, int count);

  // The key that answers the banner, typed after its deaf time.
  fvx::test::ScriptedSession& DismissBanner();
  fvx::test::ScriptedSession& S() { return *session_; }

  struct RunEnd {
    fvx::test::ScriptedSession::Outcome outcome;
    int halt_code = -1;   // RunProgram's result, when it returned
  };
  RunEnd RunFvx(const std::vector<std::string>& args, const StartOptions& options = {});

  // The presented screen.
  std::string Row(ScreenRow row);
  std::string RowTrimmed(ScreenRow row);
  Attr AttrAt(ScreenRow row, ScreenCol col);
  // The Browser's text on a row: the code page 437 bytes of columns 1 to
  // the one before the last (the scroll bar's column left out), trailing
  // blanks dropped.
  std::string TextRow(ScreenRow row);
  std::string Dump();

  fvx::test::TempDir temp_{"fvx-shell"};
  const std::filesystem::path dir_ = temp_.Path();
  std::optional<fvx::test::ScriptedSession> session_;
  std::unique_ptr<DosSession> dos_;
};

}  // namespace fvx::shell::test
