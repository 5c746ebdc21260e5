// The ZIP tests' helpers; see zip_fixture.h.
#include "tests/zip/zip_fixture.h"

#include <fstream>
#include <sstream>

#include "shell/program.h"

namespace fvx::zip::test {

// Builds ZIP archives in memory, whose stated sizes may disagree with their data, and runs a shell
// on a temporary drive C. LocalArchive joins what LocalHeader makes of each member, and
// LocalHeader writes its numbers through PutLittle, low byte first. SetUp points COMSPEC at a
// logging script; a test then calls Start, which creates the shell that Sh and Sel dereference.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string LocalHeader(const FakeMember& m) {
  std::string out;
  PutLittle(out, 0x04034B50, 4);
  PutLittle(out, 20, 2);  // version needed
  PutLittle(out, 0, 2);   // flags
  PutLittle(out, m.method, 2);
  PutLittle(out, m.date_time, 4);
  PutLittle(out, 0, 4);   // CRC, not read
  // An explicit 0 is written as 0, since the optional tells it from unset; for the uncompressed
  // size, 0 itself means the data's size.
  PutLittle(out, m.compressed.value_or(static_cast<std::uint32_t>(m.data.size())), 4);
  PutLittle(out, m.uncompressed != 0 ? m.uncompressed : static_cast<std::uint32_t>(m.data.size()), 4);
  PutLittle(out, static_cast<std::uint32_t>(m.name.size()), 2);
  PutLittle(out, static_cast<std::uint32_t>(m.extra.size()), 2);
  return out + m.name + m.extra + m.data;
}

std::string LocalArchive(const std::vector<FakeMember>& members, bool central) {
  std::string out;
  for (const FakeMember& m : members) out += LocalHeader(m);
  // 4 + 42 = 46 bytes, the fixed part of a central directory header.
  if (central) out += std::string("PK\x01\x02", 4) + std::string(42, '\0');
  return out;
}

std::vector<FakeMember> NumberedMembers(int count) {
  std::vector<FakeMember> members;
  for (int i = 1; i <= count; ++i) members.push_back({"M" + std::to_string(i) + ".TXT", "data"});
  return members;
}

void ZipShellTest::SetUp() {
  const std::string fvx_command = fvx::test::BuildDir() + "/fvx-command";
  ASSERT_TRUE(fs::exists(fvx_command)) << fvx_command << " is not built";
  // Each argument gets its own log line, and >> keeps the lines of earlier runs.
  t_.File("interp/command", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + t_.Path("command.log") +
                                "\nexec " + fvx_command + " \"$@\"\n");
  fs::permissions(t_.Path("interp/command"), fs::perms::owner_all);
  comspec_ = std::make_unique<ScopedEnv>("COMSPEC", t_.Path("interp/command"));
}

void ZipShellTest::TearDown() {
  shell_.reset();
  dos_.reset();
  session_.reset();
}

void ZipShellTest::Start(const std::string& more_drives) {
  // A repeated Start drops the old objects in reverse order of creation before building new ones.
  shell_.reset();
  dos_.reset();
  session_.reset();
  session_.emplace(25);
  dos_ = std::make_unique<DosSession>(t_.Drive('C') + more_drives);
  shell_ = std::make_unique<shell::Shell>();
  ASSERT_TRUE(shell::SetupAll(*shell_));
  Sel().MouseEnabled = true;
  Sel().StartDir = "C:\\";
  Sel().CurrentDir = "C:\\";
}

std::vector<std::string> ZipShellTest::CommandLog() const {
  // If no command has run there is no log, and the result is empty.
  std::ifstream in(t_.Path("command.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace fvx::zip::test
