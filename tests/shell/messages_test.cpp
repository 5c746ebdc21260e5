// Messages, prompts and questions on the bottom row, outside the program:
// each routine is called on a scripted session and its row read back.
#include <gtest/gtest.h>

#include <functional>

#include "browser/browser.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/shell_state.h"
#include "tests/shell/program_fixture.h"
#include "toolkit/screen.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

// Every test follows the same order: Start() a session, script its keys, then call one routine
// inside S().Run(), whose result says how the call ended. kReturned means the routine came back,
// kScriptEnd that it still wanted a key when the script ran out, and kHalt that it ended the
// program.
class BottomRow : public ProgramTest {
 protected:
  // Fill the bottom row so that a routine that forgets to blank it shows.
  void Scribble() { WriteAt(std::string(80, 'X'), ScreenRows(), 1, 0x07); }
  // A test that calls Start() several times keeps this same state, so a field set for one case,
  // such as CurrentFile, is still set for the next.
  ShellState state_;
};

TEST_F(BottomRow, ShowMessageWaitsForAKeyTypedAfterIt) {
  Start();
  Scribble();
  // A key already typed does not dismiss the message.
  S().Keys({keys::kEnter});
  StatusCode code = 2;
  // The script holds only the early Enter. Had ShowMessage accepted it, the outcome would be
  // kReturned; kScriptEnd shows that the key was dropped and the wait was still on.
  auto end = S().Run([&] { ShowMessage(state_, 9, code, "Unable to open file"); });
  ASSERT_EQ(end.how, Ended::kScriptEnd) << Describe(end);
  // The full 80 columns are compared, so an X left over from Scribble() fails here. One blank, the
  // 19-character message and the 31-character request make 51 columns, and the rest must be
  // blanks.
  EXPECT_EQ(Row(25),
            " Unable to open file.  Press any key to continue...                             ");
  EXPECT_EQ(AttrAt(25, 1), 0x1E);
  EXPECT_EQ(AttrAt(25, 80), 0x1E);
  ASSERT_EQ(S().Console().Tones().size(), 1u);
  EXPECT_EQ(S().Console().Tones()[0].hz, 1400);
  EXPECT_EQ(S().Console().Tones()[0].duration, Milliseconds(200));
  EXPECT_EQ(code, 2) << "the code is left as it is";

  // One typed after it appeared does.
  Start();
  // The pause makes the second Enter arrive well after the message has appeared, as its tone lasts
  // only 200 ms. The first Enter is dropped as above.
  S().Keys({keys::kEnter}).Pause(Milliseconds(1000)).Keys({keys::kEnter});
  end = S().Run([&] { ShowMessage(state_, 9, code, "Unable to open file"); });
  EXPECT_EQ(end.how, Ended::kReturned) << Describe(end);
}

TEST_F(BottomRow, AnEmptyFileEndsTheProgram) {
  Start();
  // This code makes ShowMessage halt instead of returning. No key is scripted, so the outcome
  // kHalt also shows that no answer is needed. The state has had no file set, unlike a view that
  // is already running.
  StatusCode code = status::kFileEmpty;
  auto end = S().Run([&] { ShowMessage(state_, 9, code, "File is empty"); });
  ASSERT_EQ(end.how, Ended::kHalt) << Describe(end);
  EXPECT_EQ(end.halt_code, kHaltNoFile);
}

TEST_F(BottomRow, ALongMessageIsCutAtColumn80) {
  Start();
  S().Keys({keys::kEnter});
  StatusCode code = 2;
  // One blank and 70 characters leave 9 columns, which hold just ".  Press ". The row stops there
  // and nothing wraps or scrolls.
  S().Run([&] { ShowMessage(state_, 0, code, std::string(70, 'm')); });
  EXPECT_EQ(Row(25), " " + std::string(70, 'm') + ".  Press ");
}

TEST_F(BottomRow, AMessageThatLeavesNoRoomForTheWholeRequestAsksShorter) {
  const std::string pattern = "Bad pattern: missing closing parenthesis at column 5";
  const std::string cut = "Standard input cut short at 102400 bytes: File too large";
  struct Case {
    std::string message;
    std::string row;  // trailing blanks dropped
  };
  // The full request is 31 columns long and the leading blank takes one, so 48 characters are the
  // longest message that fits: 1 + 48 + 31 = 80. With 49 the total would be 81, and the 16-column
  // request is used instead. The two real messages, of 52 and 56 characters, fall under the
  // shorter form too.
  const Case cases[] = {
      {std::string(48, 'm'), " " + std::string(48, 'm') + ".  Press any key to continue..."},
      {std::string(49, 'm'), " " + std::string(49, 'm') + ".  Press any key"},
      {pattern, " " + pattern + ".  Press any key"},
      {cut, " " + cut + ".  Press any key"},
  };
  for (const Case& c : cases) {
    Start();
    S().Keys({keys::kEnter});
    StatusCode code = 2;
    S().Run([&] { ShowMessage(state_, 0, code, c.message); });
    std::string row = Row(25);
    // On a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // row is erased and compares as empty.
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.row);
  }
}

struct RowCase {
  const char* what;
  // Called with no keys scripted, so it stops at its first wait for a key with its text still on
  // the row.
  std::function<void(ShellState&)> ask;
  const char* expected;  // the bottom row, trailing blanks dropped
};

TEST_F(BottomRow, EveryQuestionIsOnTheLastRowOfA50RowScreen) {
  const RowCase cases[] = {
      {"a prompt",
       [](ShellState& s) {
         std::string text;
         PromptHook(s, prompt_id::kSearchFor, "Search for: ", false, false, 30, text);
       },
       " Search for:"},
      {"a message",
       [](ShellState& s) {
         StatusCode code = 2;
         ShowMessage(s, 0, code, "File not found");
       },
       " File not found.  Press any key to continue..."},
      {"the overwrite question",
       [](ShellState&) { AskOverwrite("File exists. Overwrite it?", 'N'); },
       "File exists. Overwrite it? [N]"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(50);
    // Row 50 now holds 80 X's. A routine that wrote to a fixed row 25 would leave them there and
    // fail the comparison below.
    Scribble();
    auto end = S().Run([&] { c.ask(state_); });
    ASSERT_EQ(end.how, Ended::kScriptEnd) << Describe(end);
    EXPECT_EQ(RowTrimmed(50), c.expected);
    EXPECT_EQ(RowTrimmed(49), "");
  }
}

struct PromptCase {
  const char* what;
  bool hex_mode;
  bool upper;
  bool trim;
  std::vector<KeyCode> keys;   // typed after the text
  const char* typed;
  bool accepted;
  // What the caller's string, "old" beforehand, holds after the call.
  std::string result;
};

TEST_F(BottomRow, PromptHookAnswers) {
  using namespace std::string_literals;
  // Trimming takes the outer blanks only, so "  a b  " becomes "a b". In hex mode the typed "0D
  // 0A" turns into two bytes. After Esc the caller's string is still "old" although the line was
  // cleared and retyped, so edits reach it only when the answer is accepted.
  const PromptCase cases[] = {
      {"upper case", false, true, false, {keys::kEnter}, "a:x.txt", true, "A:X.TXT"},
      {"trimmed", false, false, true, {keys::kEnter}, "  a b  ", true, "a b"},
      {"neither", false, false, false, {keys::kEnter}, " a ", true, " a "},
      {"Esc keeps the text", false, true, true, {keys::kEsc}, "zz", false, "old"},
      {"hex bytes", true, false, false, {keys::kEnter}, "0D 0A", true, "\x0D\x0A"s},
      {"Esc at hex bytes keeps the text", true, false, false, {keys::kEsc}, "41", false, "old"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    S().Keys({0x1519}).Type(c.typed);   // Ctrl-Y clears the default first
    for (KeyCode key : c.keys) S().Keys({key});
    ShellState state;
    state.HexSearchMode = c.hex_mode;
    std::string text = "old";
    // Starts as the opposite of what is expected, so only the value PromptHook returns can satisfy
    // the check.
    bool accepted = !c.accepted;
    auto end = S().Run([&] {
      accepted = PromptHook(state, prompt_id::kSearchFor, "Search for: ", c.upper,
                            c.trim, 30, text);
    });
    ASSERT_EQ(end.how, Ended::kReturned) << Describe(end) << Dump();
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(BottomRow, HexModeAsksForBytesAndSkipsTheOptions) {
  Start();
  ShellState state;
  state.HexSearchMode = true;
  std::string options = "UB";
  bool accepted = false;
  // No key is scripted, so a question put here would end in kScriptEnd. Returning true with the
  // options untouched lets the caller carry on as if they had been answered.
  auto end = S().Run([&] {
    accepted = PromptHook(state, prompt_id::kOptions, "Options: ", false, false, 5, options);
  });
  ASSERT_EQ(end.how, Ended::kReturned) << "no question is asked";
  EXPECT_TRUE(accepted);
  EXPECT_EQ(options, "UB");

  std::string text;
  // Runs on in the same session, still without keys. The caller passes "Search for: ", but in hex
  // mode PromptHook shows its own text for this prompt.
  end = S().Run([&] {
    PromptHook(state, prompt_id::kSearchFor, "Search for: ", false, false, 30, text);
  });
  ASSERT_EQ(end.how, Ended::kScriptEnd);
  EXPECT_EQ(RowTrimmed(25), " Hex bytes:");
}

// Adds nothing to BottomRow; it only groups the file name tests under a name of their own.
class FileNamePrompt : public BottomRow {};

TEST_F(FileNamePrompt, MustExistRefusesAMissingFile) {
  Start();
  state_.CurrentFile = "C:\\VIEWED.TXT";
  // The first Enter ends the name. The second answers the "File not found" message and needs the
  // pause, because a key typed before the message appears is dropped.
  S().Type("missing.txt").Keys({keys::kEnter}).Pause(Milliseconds(1000)).Keys({keys::kEnter});
  std::string name;
  bool accepted = true;
  auto end = S().Run([&] {
    accepted = PlainFileNamePrompt(
        state_, {.id = prompt_id::kNewFile, .prompt = "New file: ", .must_exist = true}, name);
  });
  ASSERT_EQ(end.how, Ended::kReturned) << Describe(end);
  EXPECT_EQ(RowTrimmed(25), " File not found.  Press any key to continue...");
  EXPECT_FALSE(accepted);
  EXPECT_EQ(name, "C:\\VIEWED.TXT") << "a refused name becomes the current file";
}

TEST_F(FileNamePrompt, MustExistTakesAnExistingFile) {
  Start();
  WriteFile("THERE.TXT", "x");
  S().Type("there.txt").Keys({keys::kEnter});
  std::string name;
  bool accepted = false;
  auto end = S().Run([&] {
    accepted = PlainFileNamePrompt(
        state_, {.id = prompt_id::kNewFile, .prompt = "New file: ", .must_exist = true}, name);
  });
  ASSERT_EQ(end.how, Ended::kReturned) << Describe(end);
  EXPECT_TRUE(accepted);
  // The name was typed in lower case and comes back in upper case.
  EXPECT_EQ(name, "THERE.TXT");
}

struct OverwriteCase {
  const char* what;
  bool exists;
  std::vector<KeyCode> answer;   // after the name and Enter
  bool accepted;
  // Whether the overwrite question came up, judged by its beep.
  bool asked;
};

TEST_F(FileNamePrompt, ConfirmOverwriteAsksOnlyForAnExistingFile) {
  const OverwriteCase cases[] = {
      {"a new file is not asked about", false, {}, true, false},
      {"Enter takes the default N", true, {keys::kEnter}, false, true},
      {"Y overwrites", true, {0x1559}, true, true},
      {"Esc refuses", true, {keys::kEsc}, false, true},
  };
  for (const OverwriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    if (c.exists) WriteFile("OUT.TXT", "old");
    state_.CurrentFile = "C:\\VIEWED.TXT";
    S().Type("out.txt").Keys({keys::kEnter});
    for (KeyCode key : c.answer) S().Keys({key});
    std::string name;
    bool accepted = !c.accepted;
    // Only the tones sounded during the call count, so the check looks at the difference.
    const std::size_t tones_before = S().Console().Tones().size();
    auto end = S().Run([&] {
      accepted = PlainFileNamePrompt(state_,
                                     {.id = prompt_id::kWriteTo,
                                      .prompt = "File to write to: ",
                                      .confirm_overwrite = true},
                                     name);
    });
    ASSERT_EQ(end.how, Ended::kReturned) << Describe(end) << Dump();
    EXPECT_EQ(accepted, c.accepted);
    // A refused overwrite gives back the current file's name, just as a refused missing file does.
    EXPECT_EQ(name, c.accepted ? "OUT.TXT" : "C:\\VIEWED.TXT");
    EXPECT_EQ(S().Console().Tones().size() - tones_before, c.asked ? 1u : 0u)
        << "the question beeps";
  }
}

}  // namespace
}  // namespace fvx::shell::test

namespace fvx::shell::test {
namespace {

TEST_F(BottomRow, MessageWindowShowsANoteAndGivesTheScreenBack) {
  Start();
  // Dots instead of blanks, so that cells the window fails to put back show up.
  for (ScreenRow row = 1; row <= 25; ++row) WriteAt(std::string(80, '.'), row, 1, 0x07);
  ShellState state;
  // Neither opening nor closing the window waits for a key, so both are called directly and not
  // through S().Run().
  OpenMessageWindow(state, "Getting files");
  FlushScreen();
  // The frame takes columns 27 to 53 and rows 9 to 13, around the note's
  // three rows.
  const std::string dots(26, '.');
  // 26 dots, the 27 columns of the frame and 27 dots fill the 80 columns. Inside the frame the
  // 13-character note has 6 blanks on either side.
  const std::string dots_right(27, '.');
  EXPECT_EQ(Row(9), dots + "┌─────────────────────────┐" + dots_right);
  EXPECT_EQ(Row(10), dots + "│                         │" + dots_right);
  EXPECT_EQ(Row(11), dots + "│      Getting files      │" + dots_right);
  EXPECT_EQ(Row(12), dots + "│                         │" + dots_right);
  EXPECT_EQ(Row(13), dots + "└─────────────────────────┘" + dots_right);
  // Column 34 is the note's first letter: the border is at 27 and the six blanks are at 28 to 33.
  EXPECT_EQ(AttrAt(11, 34), 0x1F);
  EXPECT_FALSE(S().Console().CursorVisible());
  // Must get the same state that OpenMessageWindow was given.
  CloseMessageWindow(state);
  FlushScreen();
  for (ScreenRow row = 9; row <= 13; ++row) EXPECT_EQ(Row(row), std::string(80, '.'));
}

}  // namespace
}  // namespace fvx::shell::test
