// Helpers of the ZIP tests: archives built byte by byte from local headers
// (for the walk's stop rules, which zip would never produce), and a shell
// brought up as the program brings it up, on a scripted console and a
// temporary drive C, with a command interpreter that records the lines it
// is given before it runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "tests/dos/dos_fixture.h"
#include "tests/support/scripted_session.h"

namespace fvx::zip::test {

using fvx::test::ScopedEnv;
using fvx::test::TempTree;
namespace fs = std::filesystem;

// DOS date and time of 1 February 1991, 09:05.
inline constexpr std::uint32_t k1991 = (0x1641u << 16) | 0x48A0u;

struct FakeMember {
  std::string name;
  std::string data;
  std::uint16_t method = 0;
  std::uint32_t date_time = k1991;
  std::optional<std::uint32_t> compressed;  // the size stated; default the data's
  std::string extra;
  std::uint32_t uncompressed = 0;
};

void PutLittle(std::string& out, std::uint32_t value, int bytes);
// One local header with its name, extra field and data.
std::string LocalHeader(const FakeMember& member);
// The local headers of `members` in order, then (when `central`) the four
// bytes that begin a central directory, where the walk ends.
std::string LocalArchive(const std::vector<FakeMember>& members, bool central = true);
// `count` members M1.TXT, M2.TXT, ...
std::vector<FakeMember> NumberedMembers(int count);

// A shell with its long-lived objects built (SetupAll), drive C on a
// temporary directory, and COMSPEC a script that logs each line to
// command.log and runs fvx-command on it.
class ZipShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Brings the sessions and the shell up; `drives` adds to "C=<root>".
  void Start(const std::string& more_drives = "");
  shell::Shell& Sh() { return *shell_; }
  shell::SelectionState& Sel() { return shell_->Selection(); }
  fvx::test::ScriptedSession& S() { return *session_; }

  // The lines the interpreter was run with ("/C" and the line), in order.
  std::vector<std::string> CommandLog() const;
  std::string Row(ScreenRow row) const { return session_->RowTrimmed(row); }
  std::string Dump() const { return session_->Dump(); }

  TempTree t_;
  std::unique_ptr<ScopedEnv> comspec_;

 private:
  std::optional<fvx::test::ScriptedSession> session_;
  std::unique_ptr<DosSession> dos_;
  std::unique_ptr<shell::Shell> shell_;
};

}  // namespace fvx::zip::test
