// The program over the whole terminal, keys in and screen out: the layout
// at several widths (the view, its frame and the status lines span the
// screen; the pickers stand centred), the host path on the bottom line and
// the host names in the file picker,
// resizes in both directions in the view, a picker and a prompt, and a
// storm of resizes between keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlF = 0x2106;

// Characters, not bytes, of a UTF-8 row.
int Columns(const std::string& text) {
  int count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
// The column (from 1) where `piece` starts on the row, or 0.
int ColumnOf(const std::string& row, const std::string& piece) {
  const std::size_t at = row.find(piece);
  return at == std::string::npos ? 0 : Columns(row.substr(0, at)) + 1;
}

class TerminalLayout : public ProgramTest {
 protected:
  // LINES.TXT of 200 numbered lines, line 5 of 400 characters, and
  // "my notes.text" (seen as MYNOTE~1.TEX).
  void Prepare(int cols, int rows) {
    Start(rows, 0, cols);
    std::string text;
    for (int i = 1; i <= 200; ++i) {
      text += "line " + std::to_string(i) + (i == 5 ? std::string(400, 'x') : "") + "\r\n";
    }
    WriteFile("LINES.TXT", text);
    WriteFile("my notes.text", "notes\r\n");
    DismissBanner();
  }
};

TEST_F(TerminalLayout, TheViewSpansTheScreenAndTheHelpStandsCentred) {
  const struct {
    int cols;
    int help_corner;   // the help window's top-left corner
  } cases[] = {{80, 2}, {81, 2}, {132, 28}, {300, 112}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " columns");
    Prepare(c.cols, 25);
    S().Keys({keys::F(1)});
    const RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(Columns(Row(2)), c.cols) << Dump();
    EXPECT_EQ(ColumnOf(Row(2), "┐"), c.cols) << "the frame's corner in the last column";
    EXPECT_EQ(ColumnOf(Row(3), "↑"), c.cols) << "the scroll bar in the last column";
    EXPECT_EQ(ColumnOf(Row(1), "Drive C:"), 72) << "the status fields keep their columns";
    EXPECT_EQ(ColumnOf(Row(25), "*.*"), 76);
    // Line 5 goes on past the window: its mark is in the last text column.
    EXPECT_EQ(ColumnOf(Row(7), "»"), c.cols - 1) << Dump();
    EXPECT_EQ(ColumnOf(Row(3), "┌"), c.help_corner) << Dump();
    EXPECT_EQ(ColumnOf(Row(3), "┐"), c.help_corner + 74) << "the help keeps its size";
  }
}

TEST_F(TerminalLayout, TheBottomLineShowsTheHostPathWhereThereIsRoom) {
  // The host path (in the fixture's temporary directory) is too long to
  // end before the mask's field: it goes past column 80.
  const struct {
    int cols;
    std::string file;
    int host_column;   // 0: not shown
  } cases[] = {
      {80, "MYNOTE~1.TEX", 0},
      {81, "MYNOTE~1.TEX", 0},     // no room past column 80
      {132, "MYNOTE~1.TEX", 82},
      {300, "MYNOTE~1.TEX", 82},
      {132, "LINES.TXT", 0},       // the host's name is the same, but for case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " columns, " + c.file);
    Prepare(c.cols, 25);
    const RunEnd end = RunFvx({c.file});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    const std::string bottom = RowTrimmed(25);
    EXPECT_TRUE(bottom.starts_with(" C:\\" + c.file)) << Dump();
    EXPECT_EQ(ColumnOf(bottom, "*.*"), 76) << "the mask keeps its column";
    if (c.host_column == 0) {
      EXPECT_EQ(bottom.find("my notes.text"), std::string::npos) << Dump();
    } else if (c.cols >= 132) {
      EXPECT_EQ(ColumnOf(bottom, "/"), c.host_column) << Dump();
      EXPECT_TRUE(bottom.ends_with("/my notes.text")) << Dump();
    }
  }
}

TEST_F(TerminalLayout, TheFilePickerWidensToShowHostNames) {
  const std::string long_name = "a host name much longer than the column.text";
  const struct {
    int cols;
    int corner;        // the picker's top-left corner
    int width;         // its frame's columns
    bool host_names;
  } cases[] = {
      {80, 19, 43, false},
      {88, 23, 43, false},   // too little room for the column: centred only
      {90, 19, 53, true},
      {132, 28, 76, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " columns");
    Prepare(c.cols, 25);
    WriteFile(long_name, "x\r\n");
    S().Keys({keys::F(3)});
    const RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(ColumnOf(Row(3), "┌"), c.corner) << Dump();
    EXPECT_EQ(ColumnOf(Row(3), "┐"), c.corner + c.width - 1) << Dump();
    const std::string notes = Row(6);   // AHOSTN~1.TEX, LINES.TXT, MYNOTE~1.TEX
    EXPECT_NE(notes.find("MYNOTE~1.TEX"), std::string::npos) << Dump();
    EXPECT_EQ(notes.find("my notes.") != std::string::npos, c.host_names) << Dump();
    if (c.host_names) {
      // Cut where the column ends, the last column shown an ellipsis.
      EXPECT_NE(Row(4).find("a host n"), std::string::npos) << Dump();
      EXPECT_EQ(ColumnOf(Row(4), "…"), c.corner + c.width - 2) << Dump();
    }
  }
}

TEST_F(TerminalLayout, EveryResizeLaysTheScreenOutAgain) {
  const struct {
    const char* what;
    std::vector<KeyCode> keys;           // before the resizes
    std::vector<std::pair<int, int>> sizes;   // cols, rows in turn
    std::string expect;                  // on the bottom row after them
  } cases[] = {
      {"the view, larger then smaller", {keys::kPgDn, keys::kRight}, {{132, 40}, {90, 30}},
       " C:\\LINES.TXT"},
      {"the view, smaller then larger", {keys::kPgDn, keys::kRight}, {{80, 24}, {200, 50}},
       " C:\\LINES.TXT"},
      {"a prompt", {kCtrlQ, kCtrlF, 0x1E61, 0x3062, 0x2E63}, {{132, 40}, {100, 26}},
       " Search for: abc"},
      {"the file picker", {keys::F(3)}, {{200, 50}, {84, 24}}, " C:\\LINES.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(80, 25);
    for (KeyCode key : c.keys) S().Keys({key});
    // The keys are taken before the resizes come.
    S().Pause(Milliseconds(100));
    for (const auto& [cols, rows] : c.sizes) S().Resize(cols, rows);
    const RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    const auto [cols, rows] = c.sizes.back();
    EXPECT_EQ(Columns(Row(2)), cols) << Dump();
    EXPECT_TRUE(Row(rows).starts_with(c.expect)) << Dump();
    if (c.keys.front() == keys::kPgDn) {
      EXPECT_TRUE(Row(1).starts_with(" Line: 22      Col: 2 ")) << "top line and column kept";
      // The first column marks the text hidden at the left.
      EXPECT_EQ(TextRow(3), "\xAE" "ne 22");
      EXPECT_EQ(TextRow(rows - 1), "\xAE" "ne " + std::to_string(22 + rows - 4));
    }
    if (c.keys.front() == keys::F(3)) {
      const int corner = 19 + (cols - 80) / 2;
      EXPECT_EQ(ColumnOf(Row(3), "┌"), corner) << Dump();
      EXPECT_EQ(ColumnOf(Row(rows - 2), "└"), corner) << "the picker's height follows";
    }
  }
}

// Hundreds of resizes between keys leave the screen as a start at the last
// size with the same keys gives it, and every key acts.
TEST_F(TerminalLayout, AResizeStormLosesNoKeyAndLeavesNoStaleRow) {
  const std::vector<KeyCode> keys_in = {keys::kPgDn, keys::kDown, keys::kDown, kCtrlQ, 0x1177,
                                        keys::kPgDn, keys::kUp};
  Prepare(80, 25);
  for (KeyCode key : keys_in) {
    for (int i = 0; i < 40; ++i) S().Resize(80 + (i * 37) % 150, 24 + (i * 11) % 40);
    S().Keys({key});
  }
  S().Resize(120, 40);
  RunEnd end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  std::vector<std::string> stormed;
  for (ScreenRow row = 1; row <= 40; ++row) stormed.push_back(Row(row));

  Prepare(120, 40);
  for (KeyCode key : keys_in) S().Keys({key});
  end = RunFvx({"LINES.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  for (ScreenRow row = 1; row <= 40; ++row) {
    EXPECT_EQ(stormed[static_cast<std::size_t>(row - 1)], Row(row)) << "row " << row;
  }
}

}  // namespace
}  // namespace fvx::shell::test
