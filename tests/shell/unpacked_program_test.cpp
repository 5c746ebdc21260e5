// The program on a compressed file: its unpacked text under its own name,
// Ctrl-Q Z between the unpacked and the raw bytes, a damaged stream, an
// unpacking bounded by the room to write, and no copy left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/shell/program_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/packed_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

// Puts packed or hand-made bytes on the fixture's drive, runs the program on them with scripted
// keys and reads the result off the screen rows. The keys are queued before RunFvx, so a test has
// its files and its script ready first and checks the screen after the run. Expected sizes are
// taken from the strings that were packed. Temporary files go to a directory of the fixture's own,
// which a test can then find empty or not.
constexpr KeyCode kCtrlQ = 0x1011;

class UnpackedProgram : public ProgramTest {
 protected:
  std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
  // An empty string comes back when the tool fails or is missing, so the test then runs on an
  // empty file and fails at its screen checks.
  std::string Packed(const std::string& filter, const std::string& text) {
    return fvx::test::Filtered(scratch_.Path(), filter, text);
  }
  bool CopiesLeft() { return !std::filesystem::is_empty(copies_.Path()); }

  // Kept apart from `copies_`, so that the files Filtered writes for the tools are not taken for
  // copies the program left.
  fvx::test::TempDir scratch_{"fvx-packing"};
  fvx::test::TempDir copies_{"fvx-copies"};
  // Must stay below `copies_`: it needs that path when it is built, and being destroyed first it
  // puts TMPDIR back before the directory goes.
  fvx::test::ScopedEnv tmpdir_{"TMPDIR", copies_.Path().string()};
};

TEST_F(UnpackedProgram, ACompressedFileShowsItsTextUnderItsOwnName) {
  for (const char* filter : {"gzip -c", "bzip2 -c", "xz -c", "zstd -q -c"}) {
    SCOPED_TRACE(filter);
    Start();
    WriteFile("LOG.TXT", Packed(filter, Lines(500)));  // the bytes decide, not the name
    DismissBanner().Keys({keys::kEnd});
    const RunEnd end = RunFvx({"LOG.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_NE(Dump().find("|line 500 "), std::string::npos) << Dump();
    EXPECT_TRUE(Row(25).starts_with(" C:\\LOG.TXT ")) << Row(25);
    // The size is that of the unpacked text: 500 lines of 7 fixed bytes plus 1392 digits make
    // 4892.
    EXPECT_NE(Row(1).find("Size: " + std::to_string(Lines(500).size())), std::string::npos)
        << Row(1);
    EXPECT_FALSE(CopiesLeft()) << "the copy goes with the program";
  }
}

TEST_F(UnpackedProgram, CtrlQZSwitchesBetweenTheUnpackedAndTheRawBytes) {
  Start();
  const std::string packed = Packed("gzip -c", Lines(50));
  WriteFile("LOG.GZ", packed);
  DismissBanner().Keys({kCtrlQ}).Type("z");
  RunEnd end = RunFvx({"LOG.GZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(TextRow(3), "line 1") << Dump();
  // The blank after the number makes it match as a whole: without it, 120 would also be found in
  // 1203.
  EXPECT_NE(Row(1).find("Size: " + std::to_string(packed.size()) + " "), std::string::npos)
      << Row(1);
  EXPECT_TRUE(Row(25).starts_with(" C:\\LOG.GZ ")) << Row(25);

  // A second run for the second switch, on the LOG.GZ written above: Start must leave the drive's
  // files in place.
  Start();
  DismissBanner().Keys({kCtrlQ}).Type("z").Keys({kCtrlQ}).Type("z");
  end = RunFvx({"LOG.GZ"});
  EXPECT_EQ(TextRow(3), "line 1") << Dump();
}

TEST_F(UnpackedProgram, ACompressedFileNamedAtNewFileIsUnpackedToo) {
  Start();
  WriteFile("A.TXT", "plain\r\n");
  WriteFile("LOG.XZ", Packed("xz -c", Lines(20)));
  DismissBanner().Keys({keys::F(2)}).Type("LOG.XZ").Keys({keys::kEnter});
  const RunEnd end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(TextRow(3), "line 1") << Dump();
  EXPECT_TRUE(Row(25).starts_with(" LOG.XZ ")) << "the name as typed\n" << Row(25);
}

TEST_F(UnpackedProgram, ADamagedStreamShowsWhatCameAndSaysWhere) {
  Start();
  const std::string text = Lines(200000);
  const std::string packed = Packed("gzip -c", text);
  // Half the stream also lacks the gzip trailer, so the unpacking cannot end well. The whole text
  // would be 2488895 bytes.
  WriteFile("LOG.GZ", packed.substr(0, packed.size() / 2));
  DismissBanner();
  RunEnd end = RunFvx({"LOG.GZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  const std::string prefix = " Damaged compressed data after byte ";
  ASSERT_TRUE(Row(25).starts_with(prefix)) << Row(25);
  // stoll stops at the first character that is no digit, so the rest of the message does no harm.
  // How many bytes come out before the cut depends on the packing, hence bounds and not an exact
  // count.
  const long long shown = std::stoll(Row(25).substr(prefix.size()));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, static_cast<long long>(text.size()));
  EXPECT_EQ(TextRow(3), "line 1") << "the note is over the first screen\n" << Dump();
  EXPECT_NE(Row(1).find("Size: " + std::to_string(shown) + " "), std::string::npos) << Row(1);
}

TEST_F(UnpackedProgram, ABombStopsAtTheRoomToWrite) {
  Start();
  // Packed before the limit is set: Filtered writes all 8 MiB to a scratch file, and the shell's
  // tools would inherit the limit and be cut short too.
  WriteFile("BOMB.GZ", Packed("gzip -c", std::string(8 * 1024 * 1024, 'A')));
  DismissBanner();
  // Below the first screen's bytes, so that the copy has ended when the
  // view opens, however slowly it runs.
  fvx::test::ScopedFileSizeLimit limit(32 * 1024);
  const RunEnd end = RunFvx({"BOMB.GZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(25).starts_with(" Disk full: showing the first 32768 bytes.")) << Row(25);
  EXPECT_FALSE(CopiesLeft());
}

TEST_F(UnpackedProgram, TheViewOpensOnTheFirstScreenWhileTheUnpackingGoesOn) {
  Start();
  // 16 gzip members of 64 MiB of lines each: one stream of 1 GiB, which
  // takes far longer to unpack than the first screen takes to come.
  std::string lines;
  while (lines.size() < (64u << 20)) lines += "a line of the packed log\r\n";
  // Packed once and repeated, as gzip members set end to end unpack to their texts end to end. A
  // line is 26 bytes, so a member holds 67108886, a little over 64 MiB, and sixteen of them
  // slightly more than the 1 GiB checked below.
  const std::string member = Packed("gzip -1 -c", lines);
  std::string stream;
  for (int i = 0; i < 16; ++i) stream += member;
  WriteFile("BIG.GZ", stream);
  // F2's prompt waits for a key: the screen is looked at there.
  DismissBanner().Keys({keys::F(2)});
  const RunEnd end = RunFvx({"BIG.GZ"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(Row(1).find("Unpacking"), std::string::npos) << "in place of the date\n" << Row(1);
  const std::size_t at = Row(1).find("Size: ");
  ASSERT_NE(at, std::string::npos) << Row(1);
  // Skips the 6 characters of "Size: ".
  const long long size = std::stoll(Row(1).substr(at + 6));
  EXPECT_GT(size, 0);
  EXPECT_LT(size, 1LL << 30) << "viewed before its end";
  EXPECT_TRUE(TextRow(3).starts_with("a line of the packed log")) << Dump();
  EXPECT_FALSE(CopiesLeft()) << "the end of the program stops the copy and removes it";
}

TEST_F(UnpackedProgram, AFileBrokenFromItsFirstByteShowsItsOwnBytes) {
  Start();
  // The two bytes that open a gzip file, then text where the compression method should stand: the
  // header itself is bad and no byte can be unpacked.
  WriteFile("NOTGZ.TXT", std::string("\x1F\x8B") + "not really gzip at all\r\n");
  DismissBanner().Keys({keys::kEnter});
  const RunEnd end = RunFvx({"NOTGZ.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  // Searched for within the row, since the two leading bytes are shown before the text.
  EXPECT_NE(TextRow(3).find("not really gzip at all"), std::string::npos) << Dump();
}

}  // namespace
}  // namespace fvx::shell::test
