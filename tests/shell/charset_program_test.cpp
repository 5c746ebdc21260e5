// The character sets in the running program, keys in and screen out: what a
// UTF-8 terminal types at "Search for: " in each kind of file, Ctrl-Q U,
// FVX_CHARSET reaching the file, and "Col:" in screen columns.
#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kU = 0x1675;
constexpr KeyCode kF = 0x2146;
constexpr KeyCode kCtrlY = 0x1519;

class CharsetProgram : public ProgramTest {
 protected:
  void Run(const std::string& file, const Settings& settings = {}) {
    const RunEnd end = RunFvx({file}, StartOptions{.settings = settings});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome) << Dump();
  }
  // The Browser's text on a row as it shows (columns 1 to 79), trailing
  // blanks dropped.
  std::string Shown(ScreenRow row) {
    std::vector<Cell> cells;
    for (ScreenCol col = 1; col < 80; ++col) cells.push_back(S().Console().CellAt(row, col));
    std::string text = fvx::test::Utf8(CellsText(cells.data(), static_cast<int>(cells.size())));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Search the whole file for what a UTF-8 terminal types.
  void Find(const std::string& typed) {
    S().Keys({kF, kCtrlY}).TypeUtf8(typed).Keys({keys::kEnter, kCtrlY}).Type("g").Keys({keys::kEnter});
  }
};

// "é" typed on the terminal is C3 A9 in a UTF-8 file and 0x82 in a code
// page 437 one; each finds its own file's é and not the other's.
TEST_F(CharsetProgram, ATypedCharacterIsSearchedForInTheFilesSet) {
  Start();
  WriteFile("UTF8.TXT", "top\r\nla caf\x82\r\nle caf\xC3\xA9\r\n");
  WriteFile("DOS.TXT", "top\r\nle caf\xC3\xA9\r\nla caf\x82\r\n");
  const struct {
    const char* file;
    Settings settings;
    const char* top;   // the row the search brings to the top
  } cases[] = {
      {"UTF8.TXT", Settings{LineEndChoice::kAuto, CharsetChoice::kUtf8}, "le café"},
      {"DOS.TXT", Settings{LineEndChoice::kAuto, CharsetChoice::kCp437}, "la café"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DismissBanner();
    Find("é");
    Run(c.file, c.settings);
    EXPECT_EQ(Shown(3), c.top) << Dump();
    EXPECT_EQ(AttrAt(3, 1), 0x0E) << "the found row";
  }
}

TEST_F(CharsetProgram, TheSearchPromptShowsUtf8AsTyped) {
  Start();
  WriteFile("JA.TXT", "日本語\r\n");
  DismissBanner().Keys({kF, kCtrlY}).TypeUtf8("本語");
  Run("JA.TXT");
  EXPECT_EQ(RowTrimmed(25), " Search for: 本語");
}

TEST_F(CharsetProgram, CtrlQUSwitchesAndFvxCharsetFixes) {
  Start();
  WriteFile("CAFE.TXT", "café 日本\r\n");
  const struct {
    const char* what;
    CharsetChoice choice;
    int switches;
    const char* row3;
  } cases[] = {
      {"chosen by the first page", CharsetChoice::kAuto, 0, "café 日本"},
      {"switched", CharsetChoice::kAuto, 1, "caf├⌐ µùÑµ£¼"},
      {"switched back", CharsetChoice::kAuto, 2, "café 日本"},
      {"fixed by the setting", CharsetChoice::kCp437, 0, "caf├⌐ µùÑµ£¼"},
      {"fixed, then switched", CharsetChoice::kCp437, 1, "café 日本"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DismissBanner();
    for (int i = 0; i < c.switches; ++i) S().Keys({kCtrlQ, kU});
    Run("CAFE.TXT", Settings{LineEndChoice::kAuto, c.choice});
    EXPECT_EQ(Shown(3), c.row3);
  }
}

TEST_F(CharsetProgram, ColCountsScreenColumns) {
  Start();
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "日";
  WriteFile("WIDE.TXT", wide + "x\r\n");
  DismissBanner().Keys({kCtrlQ, 0x2064 /* d: the right edge */});
  Run("WIDE.TXT");
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 23 ")) << Row(1);   // 101 - 79 + 1
  EXPECT_EQ(Shown(3).substr(Shown(3).size() - 4), "日x");
}

}  // namespace
}  // namespace fvx::shell::test
