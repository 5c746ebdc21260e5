// The one-line editor and the yes/no question.
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"
#include "tests/toolkit/test_colors.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

using test::ScriptedSession;

// Drives the editor with scripted keys and compares the text it gives back, its last command, the
// screen row and the cursor. Keys are queued before Run, because the editor reads them inside
// Run's body. Where a script has no closing key, the editor runs out of input while still waiting,
// and the test then reads the screen as it stood at that moment. The table tests build a new
// editor for each case, so options do not carry over, but the cases of one test share a session.
constexpr KeyCode kCtrlY = 0x1519;

// Keys as the script gives them: text typed, or single key words.
struct Input {
  // Script looks at key first, so text counts only while key is 0. That is why T and U leave key
  // at 0 and K leaves the text empty.
  std::string text;
  KeyCode key = 0;
  bool utf8 = false;   // typed on a UTF-8 terminal
};
Input T(std::string text) { return {std::move(text), 0}; }
Input K(KeyCode key) { return {"", key}; }
Input U(std::string text) { return {std::move(text), 0, true}; }

class LineEditorTest : public ::testing::Test {
 protected:
  void Script(const std::vector<Input>& inputs) {
    for (const Input& in : inputs) {
      if (in.key != 0) {
        s_.Console().PushKey(in.key);
      } else if (in.utf8) {
        s_.TypeUtf8(in.text);
      } else {
        s_.Console().PushText(in.text);
      }
    }
  }
  // One session serves all cases of a test. Each case must use up its own keys, or the rest would
  // be read by the next case.
  ScriptedSession s_;
  ColorSet colors_ = test::BrowseColorsForTest();
};

TEST_F(LineEditorTest, EditingKeysAndOptions) {
  struct Case {
    const char* what;
    std::string start;
    std::uint16_t options;
    int max_length;
    std::vector<Input> keys;
    std::string result;
    // The cases expect 3 after Enter and 4 after Esc.
    CommandCode last;
  };
  // The first key that is not ignored decides what happens to the default: typing "cd" over "ab"
  // gives "cd", but End first gives "abcd". Typing inserts until Ins is pressed: from "abc", Home,
  // Ins and "XY" give "XYc", then End and "d" give "XYcd". The Esc case expects "old" and not
  // "OLD", so the upper-case option must not touch a cancelled text.
  const Case cases[] = {
      {"a character first replaces the default", "ab", 0, 20, {T("cd"), K(keys::kEnter)}, "cd", 3},
      {"Enter first takes the default", "ab", 0, 20, {K(keys::kEnter)}, "ab", 3},
      {"End first keeps the default: typing adds to it", "ab", 0, 20,
       {K(keys::kEnd), T("cd"), K(keys::kEnter)}, "abcd", 3},
      {"an ignored key is no first key", "ab", 0, 20,
       {K(keys::F(3)), K(keys::kWheelDown), T("cd"), K(keys::kEnter)}, "cd", 3},
      {"Home then typing inserts in front", "ab", 0, 20,
       {K(keys::kHome), T("x"), K(keys::kEnter)}, "xab", 3},
      {"Left and Backspace", "abc", 0, 20,
       {K(keys::kLeft), K(keys::kBackspace), K(keys::kEnter)}, "ac", 3},
      {"Del takes the character under the cursor", "abc", 0, 20,
       {K(keys::kHome), K(keys::kRight), K(keys::kDel), K(keys::kEnter)}, "ac", 3},
      {"Ins switches to overtype", "abc", 0, 20,
       {K(keys::kHome), K(keys::kIns), T("XY"), K(keys::kEnd), T("d"), K(keys::kEnter)},
       "XYcd", 3},
      {"Ctrl-Y clears", "abc", 0, 20, {K(kCtrlY), T("z"), K(keys::kEnter)}, "z", 3},
      {"the maximum length holds", "", 0, 3, {T("abcdef"), K(keys::kEnter)}, "abc", 3},
      {"upper case: typed letters and the default", "a:", LineEditor::kUpperCase, 20,
       {K(keys::kEnd), T("x.txt"), K(keys::kEnter)}, "A:X.TXT", 3},
      {"trim removes blanks around, not inside", "", LineEditor::kTrim, 20,
       {T("  two words  "), K(keys::kEnter)}, "two words", 3},
      {"without trim the blanks stay", "", 0, 20, {T(" x "), K(keys::kEnter)}, " x ", 3},
      {"Esc keeps the text as it came", "old", LineEditor::kUpperCase, 20,
       {K(kCtrlY), T("new"), K(keys::kEsc)}, "old", 4},
      {"function keys and clicks are ignored", "a", 0, 20,
       {K(keys::F(3)), K(keys::kMouseLeft), K(keys::kEnter)}, "a", 3},
  };
  for (const Case& c : cases) {
    LineEditor editor(colors_);
    editor.OptionsOn(c.options);
    Script(c.keys);
    std::string text = c.start;
    auto end = s_.Run([&] { editor.ReadLine(" Prompt: ", 25, 1, c.max_length, 80, text); });
    // kScriptEnd here would mean that the editor wanted more keys than the case supplies.
    EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << c.what;
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(editor.LastCommand(), c.last) << c.what;
  }
}

// The upper-case option shows and gives the letters upper case; the text
// as typed follows every edit beside it.
TEST_F(LineEditorTest, TheTextAsTypedKeepsItsCase) {
  // In the first case "a:" grows to "a:x/Notes.Txt"; Left puts the cursor on the last t, Backspace
  // takes the x before it and X goes in there, giving "a:x/Notes.TXt". In the second, overtyping
  // puts two blanks over "a:" and adds b at the end, Del finds nothing under the cursor, and
  // trimming leaves one letter.
  const struct {
    std::uint16_t options;
    std::vector<Input> keys;
    std::string result;
    std::string typed;
  } cases[] = {
      {LineEditor::kUpperCase,
       {K(keys::kEnd), T("x/Notes.Txt"), K(keys::kLeft), K(keys::kBackspace), T("X"),
        K(keys::kEnter)},
       "A:X/NOTES.TXT", "a:x/Notes.TXt"},
      {LineEditor::kUpperCase | LineEditor::kTrim,
       {K(keys::kHome), K(keys::kIns), T("  b"), K(keys::kDel), K(keys::kEnter)},
       "B", "b"},
      {0, {T("MiXed"), K(keys::kEnter)}, "MiXed", "MiXed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LineEditor editor(colors_);
    editor.OptionsOn(c.options);
    Script(c.keys);
    std::string text = "a:";
    auto end = s_.Run([&] { editor.ReadLine(" Prompt: ", 25, 1, 20, 80, text); });
    ASSERT_EQ(end.how, ScriptedSession::Ended::kReturned);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(editor.TypedText(), c.typed);
  }
  LineEditor editor(colors_);
  editor.OptionsOn(LineEditor::kUpperCase);
  // There is no Enter, so the field is still open when the script runs out and the row can be
  // checked during editing.
  Script({T("notes.txt")});
  std::string text = "demo";
  s_.Run([&] { editor.ReadLine(" Prompt: ", 25, 1, 20, 80, text); });
  EXPECT_EQ(s_.RowTrimmed(25), " Prompt: NOTES.TXT") << "the field shows them upper case";
}

TEST_F(LineEditorTest, Utf8TextIsEditedInWholeCharacters) {
  constexpr std::uint16_t kUtf8 = LineEditor::kUtf8Text;
  struct Case {
    const char* what;
    std::string start;
    std::uint16_t options;
    // Counted in bytes: with "abc" and a limit of 4, the two-byte é would make 5 and is refused,
    // while the d after it still fits.
    int max_length;
    std::vector<Input> keys;
    std::string result;
  };
  // The cursor starts at the end of the default, so Backspace or Left as the first key acts on the
  // last character. The literal "a\xFF" "b" is split because b is a hex digit and would otherwise
  // join the escape.
  const Case cases[] = {
      {"a typed e acute enters its UTF-8 bytes", "caf", kUtf8, 30,
       {K(keys::kEnd), U("é"), K(keys::kEnter)}, "caf\xC3\xA9"},
      {"a character typed first replaces the default", "日本", kUtf8, 30,
       {U("é"), K(keys::kEnter)}, "é"},
      {"characters code page 437 lacks", "", kUtf8, 30, {U("αβ日"), K(keys::kEnter)}, "αβ日"},
      {"Backspace takes a whole character", "ab日", kUtf8, 30,
       {K(keys::kBackspace), K(keys::kEnter)}, "ab"},
      {"Left moves over a whole character", "日本", kUtf8, 30,
       {K(keys::kLeft), T("x"), K(keys::kEnter)}, "日x本"},
      {"Del takes the character under the cursor", "é1", kUtf8, 30,
       {K(keys::kHome), K(keys::kDel), K(keys::kEnter)}, "1"},
      {"overtype replaces a whole character", "日本", kUtf8, 30,
       {K(keys::kHome), K(keys::kIns), T("x"), K(keys::kEnter)}, "x本"},
      {"a character that does not fit whole is not entered", "abc", kUtf8, 4,
       {K(keys::kEnd), U("é"), T("d"), K(keys::kEnter)}, "abcd"},
      {"a byte that starts no sequence is one character", "a\xFF" "b", kUtf8, 30,
       {K(keys::kLeft), K(keys::kBackspace), K(keys::kEnter)}, "ab"},
      {"upper case leaves the bytes of other characters alone", "", kUtf8 | LineEditor::kUpperCase,
       30, {U("äx"), K(keys::kEnter)}, "äX"},
      {"code page 437 text: the character's byte", "", 0, 30, {U("é"), K(keys::kEnter)}, "\x82"},
      {"code page 437 text: a character it lacks is not entered", "", 0, 30,
       {U("日x"), K(keys::kEnter)}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineEditor editor(colors_);
    editor.OptionsOn(c.options);
    Script(c.keys);
    std::string text = c.start;
    s_.Run([&] { editor.ReadLine(" Search for: ", 25, 1, c.max_length, 80, text); });
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(LineEditorTest, Utf8TextShowsInScreenColumns) {
  LineEditor editor(colors_);
  editor.OptionsOn(LineEditor::kUtf8Text);
  std::string text = "日本 caf\x82";   // wide characters, and a byte that starts no sequence
  s_.Run([&] { editor.ReadLine(" Search for: ", 25, 1, 30, 80, text); });
  EXPECT_EQ(s_.RowTrimmed(25), " Search for: 日本 café");
  // The prompt fills 13 columns, so the field starts at 14; the text takes 2 * 2 + 5 = 9 more.
  EXPECT_EQ(s_.Console().CursorCol(), 14 + 9) << "after two wide characters and five narrow ones";
}

TEST_F(LineEditorTest, PromptAndFieldFillTheRow) {
  LineEditor editor(colors_);
  std::string text = "README.TXT";
  s_.Console().PushKey(keys::kLeft);
  s_.Run([&] { editor.ReadLine(" New file: ", 25, 1, 79, 80, text); });
  // The prompt is 11 columns and the name 10, which leaves 59 blanks of the 80.
  EXPECT_EQ(s_.Row(25), " New file: README.TXT" + std::string(59, ' '));
  EXPECT_EQ(s_.AttrAt(25, 2), 0x1E) << "prompt colour";
  EXPECT_EQ(s_.AttrAt(25, 12), 0x1F) << "field colour";
  EXPECT_EQ(s_.AttrAt(25, 80), 0x1F) << "the field reaches the row's end";
  // The text ends in column 21, so the cursor starts in 22 and the scripted Left moves it back by
  // one.
  EXPECT_EQ(s_.Console().CursorCol(), 21) << "the cursor on the last character";

  // A text longer than the field scrolls to keep the cursor in view.
  std::string long_text(100, 'x');
  // Now 103 characters, against the 76 columns left after the four-column prompt.
  long_text += "END";
  s_.Run([&] { editor.ReadLine(" F: ", 25, 1, 200, 80, long_text); });
  EXPECT_EQ(s_.RowTrimmed(25).substr(s_.RowTrimmed(25).size() - 3), "END");
}

TEST_F(LineEditorTest, AskYesNoIsYesOnlyForAYes) {
  struct Case {
    const char* what;
    char default_letter;
    std::vector<Input> keys;
    bool yes;
    CommandCode last;
  };
  // The letter cases have no Enter after them: y or n in either case must end the question by
  // itself. In the case with "q" and Down, both must be passed over, so only the Y shows as the
  // answer.
  const Case cases[] = {
      {"y", 'N', {T("y")}, true, 3},
      {"N", 'Y', {T("N")}, false, 3},
      {"Enter takes the default N", 'N', {K(keys::kEnter)}, false, 3},
      {"Enter takes the default Y", 'Y', {K(keys::kEnter)}, true, 3},
      {"other keys wait for an answer", 'N', {T("q"), K(keys::kDown), T("Y")}, true, 3},
      {"Esc is no, whatever the default", 'Y', {K(keys::kEsc)}, false, 4},
  };
  for (const Case& c : cases) {
    LineEditor editor(colors_);
    // RowTrimmed compares the whole row, so text left by the previous case must not remain in it.
    WriteAt(std::string(80, ' '), 25, 1, 0x07);   // the caller's blank row
    Script(c.keys);
    // Start from the wrong answer, so that the check fails if the call never assigns one.
    bool yes = !c.yes;
    auto end = s_.Run([&] { yes = editor.AskYesNo("File exists. Overwrite it?", c.default_letter, 25, 1); });
    EXPECT_EQ(end.how, ScriptedSession::Ended::kReturned) << c.what;
    EXPECT_EQ(yes, c.yes) << c.what;
    EXPECT_EQ(editor.LastCommand(), c.last) << c.what;
    if (c.last == cmdSelect) {
      EXPECT_EQ(s_.RowTrimmed(25), std::string("File exists. Overwrite it? [") +
                                       c.default_letter + "] " + (c.yes ? "Y" : "N"))
          << c.what << ": the answer is shown";
    }
  }
  // Reads the row left by the last case, so the Esc case with default Y must stay at the end of
  // the table.
  EXPECT_EQ(s_.RowTrimmed(25), "File exists. Overwrite it? [Y]") << "no answer after Esc";
}

}  // namespace
}  // namespace fvx
