// The command loop driven by keys and clicks through the scripted console,
// and the default key table.
#include <gtest/gtest.h>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

using test::ScriptedSession;

// The low byte of a key code is the character and the high byte the scan code. 0x1011 carries
// character 17, which is the first key in the table's records that begin 3, 17.
constexpr KeyCode kCtrlQ = 0x1011, kCtrlK = 0x250B, kCtrlB = 0x3002, kCtrlF = 0x2106;

// A fresh engine processor for each test: the shell's bindings must not leak
// from one test into the next.
class BrowseLoop : public BrowserTest {
 protected:
  // The processor is replaced before Start, because Start enables mouse commands on whatever
  // processor BrowserCommands() holds at that moment. Assigning it afterwards would overwrite that
  // setting, and the click tests would have nothing to drive.
  void SetUp() override {
    BrowserTest::SetUp();
    BrowserCommands() = CommandProcessor(DefaultBrowserKeyTable(), kBrowserKeyTableCapacity,
                                         CommandProcessor::kOptCtrlLetters);
    Start();
    text_ = NumberedLines(100);
    View(text_);
  }
  // The processor outlives the fixture, so the default table goes back in here too. Otherwise a
  // test of another fixture in the same process would start with the keys bound by the last test
  // here.
  void TearDown() override {
    BrowserCommands() = CommandProcessor(DefaultBrowserKeyTable(), kBrowserKeyTableCapacity,
                                         CommandProcessor::kOptCtrlLetters);
    BrowserTest::TearDown();
  }
  // Run the window over the keys queued; it must come back by itself.
  CommandCode RunToEnd() {
    // A script that runs dry before the window closes ends with another outcome than kReturned. A
    // test must therefore queue something that ends the run, usually Esc, and the screen dump
    // shows where the view stood if it did not.
    const ScriptedSession::Outcome end = session_->Run([&] { B().RunWindow(); });
    EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << Describe(end) << "\n"
                                                          << session_->Dump();
    return B().LastCommand();
  }
  std::string text_;
};

TEST_F(BrowseLoop, KeysMoveTheViewOnTheScreen) {
  session_->Keys({keys::kPgDn, keys::kEsc});
  EXPECT_EQ(RunToEnd(), cmdQuit);
  EXPECT_EQ(TextRowTrimmed(1), "line 22");
  EXPECT_EQ(TextRowTrimmed(22), "line 43");

  session_->Keys({keys::kCtrlPgDn, keys::kEsc});
  RunToEnd();
  EXPECT_EQ(TextRowTrimmed(1), "line 80");
  EXPECT_EQ(TextRowTrimmed(21), "line 100");
  EXPECT_EQ(TextRowTrimmed(22), "");

  session_->Keys({kCtrlQ, 0x1372 /* r */, keys::kRight, keys::kRight, keys::kEsc});
  RunToEnd();
  // The literal is in two pieces because e is a hex digit: written together, the escape would
  // swallow it and no longer mean the single byte 0xAE.
  EXPECT_EQ(TextRowTrimmed(1), "\xAE" "e 1") << "the text left of the view is marked";
  session_->Keys({keys::kCtrlLeft, kCtrlQ, 0x2E63 /* c */, keys::kEsc});
  RunToEnd();
  EXPECT_EQ(B().ColOffset(), 0);
  EXPECT_EQ(B().TopLine(), 80);
  EXPECT_EQ(TextRowTrimmed(1), "line 80");
}

// The frame glyphs are several bytes long in UTF-8, so std::string's count and char constructor
// can't repeat them. A count of zero gives an empty string.
std::string Times(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

TEST_F(BrowseLoop, TheFrameCarriesTheSliders) {
  session_->Keys({keys::kEsc});
  RunToEnd();
  // The top bar takes columns 2 to 79 between the corners: arrow, a 76-cell track and arrow. The
  // slider is one of those cells, which leaves 75 light ones. Vertically the arrows sit on rows 3
  // and 24, with the track on rows 4 to 23.
  EXPECT_EQ(session_->Row(2), "┌←▓" + Times("░", 75) + "→┐");
  EXPECT_EQ(session_->Row(3), "line 1" + std::string(73, ' ') + "↑");
  EXPECT_EQ(session_->Row(4), "line 2" + std::string(73, ' ') + "▓");
  EXPECT_EQ(session_->Row(23), "line 21" + std::string(72, ' ') + "░");
  EXPECT_EQ(session_->Row(24), "line 22" + std::string(72, ' ') + "↓");
  // The end of the vertical track: the empty view after the last byte, the
  // slider at the bottom; ten columns to the right on the horizontal bar.
  session_->Click(keys::kMouseLeft, 23, 80).Click(keys::kMouseLeft, 2, 79).Keys({keys::kEsc});
  RunToEnd();
  EXPECT_EQ(session_->Row(2), "┌←░▓" + Times("░", 74) + "→┐");
  EXPECT_EQ(session_->Row(3), std::string(79, ' ') + "↑");
  EXPECT_EQ(session_->Row(4), std::string(79, ' ') + "░");
  EXPECT_EQ(session_->Row(23), std::string(79, ' ') + "▓");
}

// One browser runs through the whole list, so a case that moved the view would also show up in the
// cases after it. The two "nothing" cases need the closing Esc, since the keys before it must not
// end the run.
TEST_F(BrowseLoop, CommandsThatEndTheRun) {
  const struct {
    const char* name;
    std::vector<KeyCode> keys;
    CommandCode command;
  } cases[] = {
      {"Esc", {keys::kEsc}, cmdQuit},
      {"Ctrl-Break", {keys::kCtrlBreak}, cmdQuit},
      {"F6", {keys::F(6)}, bcmd::cmdPickFileFromStart},
      {"Ctrl-B Ctrl-F", {kCtrlB, kCtrlF}, bcmd::cmdAutoScrollBack},
      {"Ctrl-K 5 does nothing", {kCtrlK, 0x0635, keys::kEsc}, cmdQuit},
      {"unbound keys do nothing", {0x1E61 /* a */, keys::F(2), keys::kEsc}, cmdQuit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.keys) session_->Keys({key});
    EXPECT_EQ(RunToEnd(), c.command);
    EXPECT_EQ(B().TopLine(), 1);
  }
  // No Esc follows the click, so the right button itself has to produce cmdQuit; if it did not,
  // RunToEnd would fail on the outcome.
  session_->Click(keys::kMouseRight, 10, 10);
  EXPECT_EQ(RunToEnd(), cmdQuit);
}

// Where the tables leave a key free, the keys of less move as they do
// there; the keys the tables bind keep their meaning.
TEST_F(BrowseLoop, TheKeysOfLess) {
  // Pages are 21 lines here as well: b goes from 50 to 29 and Ctrl-C from 50 to 71. The table
  // binds Ctrl-C to 19, the command of PgDn, and N to 105, so these two keep their own meaning
  // instead of the one in less.
  const struct {
    const char* name;
    KeyCode key;
    LineNumber top_line;   // from line 50
  } cases[] = {
      {"g the top", 0x2267, 1},        {"< the top", 0x333C, 1},
      {"G the end", 0x2247, 80},       {"> the end", 0x343E, 80},
      {"b a page up", 0x3062, 29},     {"j a line down", 0x246A, 51},
      {"k a line up", 0x256B, 49},     {"Ctrl-C still a page down", 0x2E03, 71},
      {"N still finds the next", 0x314E, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    B().GoToLine(50);
    session_->Keys({c.key, keys::kEsc});
    EXPECT_EQ(RunToEnd(), cmdQuit);
    EXPECT_EQ(B().TopLine(), c.top_line);
  }
}

// / and ? ask "Search for: " only; the options are the last ones with B
// dropped or added, and the repeat keys go on with them.
TEST_F(BrowseLoop, SlashAndQuestionMarkSearchWithoutTheOptionsPrompt) {
  // The hook captures both variables by reference. A case can therefore change the answer without
  // setting a new hook, and the list of ids shows which prompts came up.
  std::vector<std::uint16_t> asked;
  std::string answer;
  B().SetPromptHook([&](std::uint16_t id, const std::string&, bool, bool, int, std::string& text) {
    asked.push_back(id);
    text = answer;
    return true;
  });
  const struct {
    const char* name;
    std::string options_before;
    KeyCode key;
    std::string text;
    std::string options_after;
    LineNumber top_line;   // from line 50
  } cases[] = {
      {"/ forward", "", 0x352F, "line 6", "", 60},
      {"? backward", "", 0x353F, "line 4", "B", 49},
      {"/ drops B", "bU", 0x352F, "LINE 6", "U", 60},
      {"? keeps the others", "U", 0x353F, "LINE 4", "UB", 49},
      {"/ with G searches from the top", "G", 0x352F, "line 6", "G", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    B().GoToLine(50);
    B().State().search_options = c.options_before;
    answer = c.text;
    asked.clear();
    session_->Keys({c.key, keys::kEsc});
    RunToEnd();
    // Comparing the whole list also proves that the options prompt did not appear.
    EXPECT_EQ(asked, std::vector<std::uint16_t>{prompt_id::kSearchFor});
    EXPECT_EQ(B().State().search_options, c.options_after);
    EXPECT_EQ(B().TopLine(), c.top_line);
  }
  session_->Keys({0x316E /* n */, keys::kEsc});
  RunToEnd();
  EXPECT_EQ(B().TopLine(), 60) << "n after / goes on forward, G not counted";
  B().GoToLine(50);
  answer = "line 4";
  session_->Keys({0x353F /* ? */, 0x316E /* n */, keys::kEsc});
  RunToEnd();
  EXPECT_EQ(B().TopLine(), 48) << "n after ? goes on backward";
}

// Four of the 21 keys (0x4F00, 0x4700, 0x3D00, 0x3B00) have a record already, and only its command
// changes. Eleven new keys with character 0 take 4 bytes each and six with a character take 3, so
// the table grows from 291 by 44 + 18 to 353 bytes.
TEST_F(BrowseLoop, TheShellsBindingsRebindInPlaceAndFillTheTable) {
  const std::pair<KeyCode, CommandCode> shell[] = {
      {0x4400, 200}, {0x3F00, 201}, {0x2D00, 200}, {0x2300, 106}, {0x0F09, 106},
      {0x3920, 13},  {0x4F00, 23},  {0x4700, 22},  {0x3D00, 203}, {0x3C00, 112},
      {0x3E00, 204}, {0x3B00, 209}, {0x2400, 100}, {0x4300, 205}, {0x5300, 207},
      {0x6400, 208}, {0x6600, 210}, {0x2348, 211}, {0x2368, 212}, {0x1071, 200},
      {0x1051, 200}};
  for (const auto& [key, command] : shell) {
    EXPECT_EQ(BrowserCommands().AddKeyBinding(command, key), 0) << std::hex << key;
  }
  EXPECT_EQ(BrowserCommands().Table().size(), 353u);
  session_->Keys({keys::kPgDn, keys::kPgDn, keys::kHome, keys::kRight, keys::kCtrlLeft,
                  keys::F(10)});
  EXPECT_EQ(RunToEnd(), 200);
  EXPECT_EQ(B().TopLine(), 1);
  EXPECT_EQ(B().ColOffset(), 0);
}

TEST_F(BrowseLoop, ClicksOnTheScrollBars) {
  // The cases run in order on one view, each from where the last left it: the up arrow undoes the
  // page down, and the left arrow the ten columns. Reordering them changes the expected values.
  const struct {
    const char* name;
    ScreenRow row;
    ScreenCol col;
    FilePos top_pos;
    std::int16_t col_offset;
  } cases[] = {
      {"the down arrow pages down", 24, 80, static_cast<FilePos>(text_.find("line 22")), 0},
      {"the up arrow pages up", 3, 80, 0, 0},
      {"the end of the track shows the position after the last byte", 23, 80,
       static_cast<FilePos>(text_.size()), 0},
      {"the start of the track is the top", 4, 80, 0, 0},
      {"the right arrow scrolls ten columns", 2, 79, 0, 10},
      {"the left arrow scrolls back", 2, 2, 0, 0},
      {"a click in the text does nothing", 10, 10, 0, 0},
      {"a click on the frame does nothing", 24, 80 - 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_->Click(keys::kMouseLeft, c.row, c.col);
    session_->Keys({keys::kEsc});
    EXPECT_EQ(RunToEnd(), cmdQuit);
    EXPECT_EQ(B().TopPos(), c.top_pos);
    EXPECT_EQ(B().ColOffset(), c.col_offset);
  }
}

TEST_F(BrowseLoop, BusyShowsOnceAtTheSecondPageReadOrAtOnceWhenForced) {
  // The list records Busy at each call of the hook, so a superfluous status update fails the test
  // just as a wrong value does. Three noted reads must give a single 255.
  std::vector<int> seen;
  B().SetStatusHook([&](Browser& b) { seen.push_back(b.Busy()); });
  B().NoteDiskRead(false);
  B().NoteDiskRead(false);
  B().NoteDiskRead(false);
  EXPECT_EQ(seen, std::vector<int>{255});
  seen.clear();
  session_->Keys({keys::kCtrlPgDn, keys::kEsc});
  RunToEnd();
  // Before each command Busy is 0; the line count forces the busy state.
  EXPECT_EQ(seen, (std::vector<int>{0, 255, 0, 0}));
}

TEST(KeyTable, TheDefaultTableByteForByte) {
  // Each record starts with the number of bytes after it, then the key bytes, then the command; a
  // lone 0 ends the table. A key without a character is stored as 0 and its scan code, so 3, 0,
  // 0x47, 8 is Home. Letters after a prefix key are stored as control codes: 3, 17, 3, 23 is
  // Ctrl-Q followed by C.
  const std::vector<std::uint8_t> expected = {
      3, 0, 0x00, 4,    3, 0, 0x3B, 31,   3, 0, 0x3D, 112,  3, 0, 0x41, 81,
      3, 0, 0x42, 82,   3, 0, 0x47, 8,    3, 0, 0x48, 12,   3, 0, 0x49, 18,
      3, 0, 0x4B, 10,   3, 0, 0x4D, 11,   3, 0, 0x4F, 9,    3, 0, 0x50, 13,
      3, 0, 0x51, 19,   3, 0, 0x73, 8,    3, 0, 0x74, 9,    3, 0, 0x76, 23,
      3, 0, 0x84, 22,   2, 1, 16,   2, 3, 19,   2, 4, 11,   2, 5, 12,
      2, 6, 17,   2, 8, 106,  2, 12, 105, 2, 18, 18,  2, 19, 10,  2, 23, 12,
      2, 24, 13,  2, 26, 13,  2, 27, 4,
      3, 2, 11, 83,     3, 10, 12, 100,   3, 11, 2, 81,     3, 11, 8, 84,
      3, 11, 11, 82,    3, 11, 14, 112,   3, 11, 16, 118,   3, 11, 23, 86,
      3, 11, '0', 60,   3, 11, '1', 61,   3, 11, '2', 62,   3, 11, '3', 63,
      3, 17, 2, 98,     3, 17, 3, 23,     3, 17, 4, 9,      3, 17, 5, 117,    3, 17, 6, 103,
      3, 17, 8, 111,    3, 17, 11, 99,    3, 17, 12, 113,   3, 17, 18, 22,    3, 17, 19, 8,
      3, 17, 20, 107,   3, 17, 21, 114,   3, 17, 1, 115,    3, 17, 23, 116,   3, 17, 14, 119,
      3, 17, '0', 70,   3, 17, '1', 71,   3, 17, '2', 72,
      3, 17, '3', 73,
      3, 0, 0xEF, 6,    3, 0, 0xEE, 4,    3, 0, 0xED, 31,
      2, 'N', 105,  2, 'n', 105,  2, 'F', 103,  2, 'f', 103,
      3, 0, 0x40, 206,  3, 2, 6, 208,
      2, 'g', 22,   2, 'G', 23,   2, '<', 22,   2, '>', 23,   2, 'b', 18,
      2, 'j', 13,   2, 'k', 12,   2, '/', 101,  2, '?', 102,
      0};
  const std::vector<std::uint8_t> table = DefaultBrowserKeyTable();
  EXPECT_EQ(table.size(), 291u);
  EXPECT_EQ(table, expected);
}

TEST(KeyTable, SecondKeysFoldLettersToTheirControlKeys) {
  CommandProcessor processor(DefaultBrowserKeyTable(), kBrowserKeyTableCapacity,
                             CommandProcessor::kOptCtrlLetters);
  // After Ctrl-K, b, B and Ctrl-B all become 2 and find the record 3, 11, 2, 81. Digits are not
  // folded, so 5 has no record and gives 0. First keys are not folded either: h would otherwise
  // become 8 and return 106 like Backspace. A prefix on its own returns kNeedMore.
  const struct {
    std::vector<KeyCode> keys;
    int command;
  } cases[] = {
      {{kCtrlK, 0x3062 /* b */}, 81}, {{kCtrlK, 0x3042 /* B */}, 81}, {{kCtrlK, kCtrlB}, 81},
      {{kCtrlK, 0x0635 /* 5 */}, 0},  {{kCtrlQ, 0x2E63 /* c */}, 23}, {{kCtrlK}, CommandProcessor::kNeedMore},
      {{keys::kBackspace}, 106},      {{0x2368 /* h */}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    EXPECT_EQ(processor.Lookup(c.keys), c.command);
  }
}

}  // namespace
}  // namespace fvx::browser_test
