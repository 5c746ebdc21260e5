// The whole program writing a block: marked with the keys, written to the
// file named at "File to write to: " or to the printer (FVX_PRINTER), and
// the failures shown on the bottom row while the view goes on.
#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "tests/shell/program_fixture.h"
#include "tests/support/file_bytes.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlK = 0x250B, kCtrlB = 0x3002;
constexpr KeyCode kW = 0x1177, kP = 0x1970, kK = 0x256B, kY = 0x1559;

using fvx::test::ScopedEnv;

std::string Lines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class BlockProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Start();
    WriteNumberedLines("LINES.TXT", 100);
  }
  std::optional<std::string> Read(const std::string& name) const {
    if (!std::filesystem::exists(dir_ / name)) return std::nullopt;
    return fvx::test::FileBytes(dir_ / name);
  }
  // Lines 5 to 7: F7 on line 5, F8 on line 7.
  fvx::test::ScriptedSession& MarkLines5To7() {
    return DismissBanner().Keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::F(7),
                                 keys::kDown, keys::kDown, keys::F(8)});
  }
};

TEST_F(BlockProgram, CtrlKWWritesTheBlockToTheNamedFile) {
  const struct {
    const char* what;
    std::optional<std::string> before;   // OUT.TXT before, if it exists
    std::vector<KeyCode> answer;         // to "File exists. Overwrite it?"
    const char* written;                 // the host file that holds `after`
    std::string after;
  } cases[] = {
      {"a new file, named as typed", std::nullopt, {}, "out.txt", Lines(5, 7)},
      {"an existing file, overwritten", std::string(5000, 'o'), {kY}, "OUT.TXT", Lines(5, 7)},
      {"an existing file, kept at the default N", "old", {keys::kEnter}, "OUT.TXT", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    std::filesystem::remove(dir_ / "OUT.TXT");
    std::filesystem::remove(dir_ / "out.txt");
    if (c.before) WriteFile("OUT.TXT", *c.before);
    MarkLines5To7().Keys({kCtrlK, kW}).Type("out.txt").Keys({keys::kEnter});
    for (KeyCode key : c.answer) S().Keys({key});
    S().Keys({keys::F(10)});
    const RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
    EXPECT_EQ(Read(c.written), c.after);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              2)
        << "LINES.TXT and the one written";
  }
}

// The target is the name as typed: a host file of exactly that name, else
// what the DOS name resolves to, else a new file named as typed. Notes.txt
// and notes.txt have the DOS names NOTES.TXT and NOTES~1.TXT.
TEST_F(BlockProgram, TheTargetIsTheHostFileNamedExactlyAsTyped) {
  const struct {
    const char* typed;
    bool asks;              // "File exists. Overwrite it?" (answered Y)
    const char* written;    // the host file the block went to
  } cases[] = {
      {"notes.txt", true, "notes.txt"},
      {"Notes.txt", true, "Notes.txt"},
      {"NOTES.TXT", true, "Notes.txt"},       // no such host name: the DOS name
      {"nOtEs.TxT", true, "Notes.txt"},
      {"notes~1.txt", true, "notes.txt"},
      {"New.Txt", false, "New.Txt"},          // a new file keeps the case typed
      {"sub\\Deep.Log", false, "SUB/Deep.Log"},
      {"sub\\notes.txt", true, "SUB/NOTES.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Start();
    std::filesystem::remove_all(dir_ / "SUB");
    for (const char* name : {"Notes.txt", "notes.txt", "New.Txt"}) {
      std::filesystem::remove(dir_ / name);
    }
    WriteFile("Notes.txt", "upper");
    WriteFile("notes.txt", "lower");
    std::filesystem::create_directories(dir_ / "SUB");
    WriteFile("SUB/NOTES.TXT", "sub");
    MarkLines5To7().Keys({kCtrlK, kW}).Type(c.typed).Keys({keys::kEnter});
    if (c.asks) S().Keys({kY});
    S().Keys({keys::F(10)});
    const RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
    EXPECT_EQ(Read(c.written), Lines(5, 7));
    const std::string written = c.written;
    EXPECT_EQ(Read("Notes.txt"), written == "Notes.txt" ? Lines(5, 7) : "upper");
    EXPECT_EQ(Read("notes.txt"), written == "notes.txt" ? Lines(5, 7) : "lower");
    if (!c.asks) {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.TXT")) << "no upper-case twin";
    }
  }
  // The question shows the field upper case, as it always did.
  Start();
  MarkLines5To7().Keys({kCtrlK, kW}).Type("notes.txt");
  const RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(25), " File to write to: NOTES.TXT") << Dump();
}

TEST_F(BlockProgram, CtrlKPPrintsTheBlockWithoutAQuestion) {
  const ScopedEnv printer("FVX_PRINTER", (dir_ / "printed").string());
  // The block from the top line to the bottom row: lines 1 to 22.
  DismissBanner().Keys({keys::F(7), kCtrlB, kK, kCtrlK, kP, keys::F(10)});
  const RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
  EXPECT_EQ(Read("printed"), Lines(1, 22));
}

TEST_F(BlockProgram, AFailureIsShownOnTheBottomRowAndTheViewGoesOn) {
  const ScopedEnv printer("FVX_PRINTER", "/dev/full");
  const struct {
    const char* what;
    std::vector<KeyCode> command;
    const char* name;   // typed at "File to write to: ", or nullptr
    std::vector<KeyCode> confirm;
    const char* message;
  } cases[] = {
      // The console device exists: the overwrite question comes first.
      {"the console", {kCtrlK, kW}, "con", {kY}, "Cannot write file to screen"},
      {"a missing directory", {kCtrlK, kW}, "nodir\\out.txt", {}, "Unable to open file"},
      {"a full printer", {kCtrlK, kP}, nullptr, {}, "Error writing to file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Top line 6 inside the block of lines 5 to 7, then the command.
    const auto command = [&] {
      Start();
      MarkLines5To7().Keys({keys::kUp});
      for (KeyCode key : c.command) S().Keys({key});
      if (c.name != nullptr) S().Type(c.name).Keys({keys::kEnter});
      for (KeyCode key : c.confirm) S().Keys({key});
    };
    command();
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(RowTrimmed(25), std::string(" ") + c.message + ".  Press any key to continue...");
    EXPECT_EQ(TextRow(3), "line 6") << "the view is as it was";

    // A key takes the message away; the view takes keys again.
    command();
    S().Pause(Milliseconds(1000)).Keys({keys::kEnter, keys::kDown});
    end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_TRUE(RowTrimmed(25).starts_with(" C:\\LINES.TXT")) << Dump();
    EXPECT_EQ(TextRow(3), "line 7");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "CON"));
}

}  // namespace
}  // namespace fvx::shell::test
