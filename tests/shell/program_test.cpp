// The program from its command line to its end, through the scripted
// console: the start-up paths, the banner, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/page_cache.h"
#include "shell/program.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_stdin.h"
#include "toolkit/screen.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

class StartUp : public ProgramTest {};

TEST_F(StartUp, AFileShowsBetweenTheStatusLines) {
  Start();
  WriteFile("HELLO.TXT", "first line\r\nsecond line\r\n");
  DismissBanner();
  RunEnd end = RunFvx({"hello.txt"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Row(1),
            " Line: 1       Col: 1      Size: 25          Date: 03-07-92  09:05p    Drive C: ");
  EXPECT_EQ(RowTrimmed(25), " C:\\HELLO.TXT                                                              *.*");
  EXPECT_EQ(AttrAt(1, 1), 0x1E) << "status lines in the message colours";
  EXPECT_EQ(AttrAt(25, 80), 0x1E);
  EXPECT_TRUE(Row(3).starts_with("first line")) << Dump();
  EXPECT_TRUE(Row(4).starts_with("second line")) << Dump();
}

// A copy of standard input cut short (here by a file-size limit) is said
// once on the bottom row, over the view of what came.
TEST_F(StartUp, StandardInputCutShortIsSaid) {
  Start();
  std::string lines;
  for (int i = 1; i <= 30000; ++i) lines += std::to_string(i) + "\n";
  WriteFile("input", lines);
  std::filesystem::create_directories(dir_ / "tmp");
  const fvx::test::ScopedEnv tmpdir("TMPDIR", (dir_ / "tmp").string());
  const fvx::test::ScopedStdin in((dir_ / "input").string());
  ASSERT_TRUE(in.Ok());
  {
    const fvx::test::ScopedFileSizeLimit limit(65536);
    DismissBanner();
    RunEnd end = RunFvx({}, StartOptions{.standard_input = true});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  }
  // Too long for the whole request: the short one asks for the key.
  EXPECT_EQ(RowTrimmed(25),
            " Standard input cut short at 65536 bytes: File too large.  Press any key")
      << Dump();
  EXPECT_EQ(TextRow(3), "1") << "over the view of what came";
  EXPECT_NE(Row(1).find("Size: 65536 "), std::string::npos) << Row(1);

  // Once: after its key the view goes on as usual.
  Start();
  const fvx::test::ScopedStdin again((dir_ / "input").string());
  {
    const fvx::test::ScopedFileSizeLimit limit(65536);
    DismissBanner().Pause(Milliseconds(1000)).Keys({keys::kEnter, keys::kDown});
    RunEnd end = RunFvx({}, StartOptions{.standard_input = true});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  }
  EXPECT_TRUE(RowTrimmed(25).starts_with(" STDIN")) << Dump();
  EXPECT_EQ(TextRow(3), "2");
}

TEST_F(StartUp, TheScreenIsAsTallAsTheTerminalFrom24RowsUp) {
  struct Case {
    int device_rows;
    int screen_rows;
  };
  // Everything placed from the bottom follows the height: the file name on
  // the last row, the Browser's last text row just above it.
  for (const Case c : {Case{20, 24}, Case{24, 24}, Case{25, 25}, Case{50, 50}}) {
    SCOPED_TRACE("a terminal of " + std::to_string(c.device_rows) + " rows");
    Start(c.device_rows);
    WriteNumberedLines("A.TXT", 100);
    DismissBanner();
    RunEnd end = RunFvx({"A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(ScreenRows(), c.screen_rows);
    EXPECT_TRUE(Row(c.screen_rows).starts_with(" C:\\A.TXT")) << Dump();
    EXPECT_EQ(TextRow(c.screen_rows - 1), "line " + std::to_string(c.screen_rows - 3)) << Dump();
  }
}

TEST_F(StartUp, AMissingFileIsReportedThenTheProgramEnds) {
  Start();
  DismissBanner();
  RunEnd end = RunFvx({"NOPE.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(RowTrimmed(25).ends_with(".  Press any key to continue...")) << Dump();
  ASSERT_FALSE(S().Console().Tones().empty());
  EXPECT_EQ(S().Console().Tones().back().hz, 1400);

  // The key after the message ends the program, which names the file and
  // the reason on standard error once the terminal is back.
  Start();
  DismissBanner().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  ::testing::internal::CaptureStderr();
  end = RunFvx({"NOPE.TXT"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "fvx: cannot open C:\\NOPE.TXT: file not found\n");
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome);
  EXPECT_EQ(end.halt_code, 0);
  EXPECT_EQ(RowTrimmed(1), "");
  EXPECT_TRUE(S().Console().Echoed().empty());
}

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
  std::int64_t heap;
  int halt_code;
  const char* message;
  int beep_hz;   // the tone the end sounds, 0 for none
  KeyCode key = 0;   // typed after the banner, 0 for none
};

TEST_F(StartUp, FailuresEndWithTheirMessageOnRow1) {
  const FailureCase cases[] = {
      {"an empty file", {"EMPTY.TXT"}, 0, 119, "No file selected for browsing.", 0},
      {"Esc in the picker with no argument", {}, 0, 119, "No file selected for browsing.", 0,
       keys::kEsc},
      {"Esc in the picker of a mask alone", {"*.TXT"}, 0, 119, "No file selected for browsing.",
       0, keys::kEsc},
      {"a heap below the Browser's reserve", {"A.TXT"}, 20000, 153,
       "Error initializing FVX - insufficient memory.", 1200},
      {"a heap too small for two pages", {"A.TXT"}, 30000, 153,
       "Error initializing FVX - insufficient memory.", 1200},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(25, c.heap);
    WriteFile("EMPTY.TXT", "");
    WriteFile("A.TXT", "a\r\n");
    DismissBanner();
    if (c.key != 0) S().Keys({c.key});
    RunEnd end = RunFvx(c.args);
    ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
    EXPECT_EQ(end.halt_code, c.halt_code);
    EXPECT_EQ(RowTrimmed(1), c.message);
    EXPECT_EQ(RowTrimmed(2), "");
    // Repeated under the prompt once the terminal is given back.
    ASSERT_EQ(S().Console().Echoed().size(), 1u);
    EXPECT_EQ(std::string(S().Console().Echoed()[0].begin(),
                          S().Console().Echoed()[0].end()),
              c.message);
    const auto& tones = S().Console().Tones();
    if (c.beep_hz == 0) {
      EXPECT_TRUE(tones.empty());
    } else {
      ASSERT_EQ(tones.size(), 1u);
      EXPECT_EQ(tones[0].hz, 1200);
      EXPECT_EQ(tones[0].duration, Milliseconds(400));
    }
  }
}

// The memory report's first number is what is free while the Browser holds
// its cache: no more than the Browser's reserve and one page, whatever the
// budget, up to the 2 GiB at which a larger one is capped.
TEST_F(StartUp, AnyBudgetUpTo2GiBStartsWithTheCacheItCanHold) {
  constexpr long kReserve = 24576;
  const struct {
    const char* what;
    std::int64_t heap;
  } cases[] = {
      {"20M", std::int64_t{20} << 20},
      {"2000M", std::int64_t{2000} << 20},
      {"3000M, capped at 2 GiB", std::int64_t{3000} << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(25, c.heap);
    WriteFile("A.TXT", "a\r\n");
    DismissBanner().Keys({keys::F(9)});
    RunEnd end = RunFvx({"A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome) << Dump();
    const std::string row = Row(25);
    const long with_cache = std::stol(row.substr(9));
    const long without = std::stol(row.substr(19));
    EXPECT_GE(with_cache, kReserve) << row;
    EXPECT_LT(with_cache, kReserve + kPageCost) << row;
    EXPECT_LE(without, std::min<std::int64_t>(c.heap, std::int64_t{1} << 31)) << row;
  }
}

TEST_F(StartUp, BannerShowsCentredUntilAKey) {
  Start();
  WriteFile("A.TXT", "a\r\n");
  RunEnd end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(11), "                FVX  -  a text-mode file viewer for the terminal");
  EXPECT_EQ(RowTrimmed(13), "          Press any key to begin.  Then F1 lists the keys, F10 quits.");
  EXPECT_EQ(RowTrimmed(1), "");
  EXPECT_FALSE(S().Console().CursorVisible());
}

TEST_F(StartUp, WithoutTheBannerTheFileShowsAtOnce) {
  Start();
  WriteFile("A.TXT", "a\r\n");
  RunEnd end = RunFvx({"A.TXT"}, StartOptions{.banner = false});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(TextRow(3), "a") << Dump();
  EXPECT_EQ(S().Console().Now(), Milliseconds(0)) << "no banner delay";
}

TEST_F(StartUp, KeysTypedInTheBannersFirst700MsAreDropped) {
  Start();
  WriteFile("A.TXT", "a\r\n");
  // Typed at once: dropped, and the banner still waits.
  S().Keys({keys::kEnter, keys::F(10)});
  RunEnd end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_TRUE(Row(11).find("FVX") != std::string::npos) << Dump();

  // A key typed after them answers the banner; F10 then ends the program.
  Start();
  WriteFile("A.TXT", "a\r\n");
  S().Keys({keys::kEnter}).Pause(Milliseconds(800)).Keys({keys::kEnter, keys::F(10)});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << Describe(end.outcome) << Dump();
  EXPECT_EQ(end.halt_code, 0);
}

}  // namespace
}  // namespace fvx::shell::test
