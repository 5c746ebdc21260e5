// Searching in the running program, keys in and screen out, on a file of
// 100 numbered lines: row 3 is the window's first text row, so "line N"
// there means the view's top line is N.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "tests/shell/program_fixture.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlL = 0x260C;
constexpr KeyCode kCtrlY = 0x1519;
constexpr KeyCode kF = 0x2146;
constexpr KeyCode kSmallF = 0x2166;
constexpr KeyCode kN = 0x314E;
constexpr KeyCode kSmallN = 0x316E;
constexpr KeyCode kH = 0x2348;
constexpr KeyCode kSmallH = 0x2368;
constexpr Attr kTextAttr = 0x07;
constexpr Attr kFoundAttr = 0x0E;
constexpr Attr kHitAttr = 0x60;  // the hit's own cells: found, swapped

class SearchProgram : public ProgramTest {
 public:  // the script's steps chain
  // Answer the prompt on the bottom row: clear its default, type, Enter.
  // Text ending in Esc is typed and then given up.
  SearchProgram& Answer(const std::string& text) {
    S().Keys({kCtrlY});
    if (!text.empty() && text.back() == '\x1b') {
      S().Type(text.substr(0, text.size() - 1)).Keys({keys::kEsc});
    } else {
      S().Type(text).Keys({keys::kEnter});
    }
    return *this;
  }
  // Let a message show before the next keys (keys typed earlier do not
  // answer it).
  SearchProgram& Wait() {
    S().Pause(Milliseconds(1000));
    return *this;
  }
  SearchProgram& Press(std::initializer_list<KeyCode> keys) {
    S().Keys(keys);
    return *this;
  }
  // Start on LINES.TXT with the banner answered; the script is built next.
  SearchProgram& Begin() {
    Start();
    WriteNumberedLines("LINES.TXT", 100);
    DismissBanner();
    return *this;
  }
  // Run the script; it must end waiting for a key.
  void Run() {
    RunEnd end = RunFvx({"LINES.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome) << Dump();
  }
  std::string TopText() { return TextRow(3); }
};

TEST_F(SearchProgram, CtrlQFAndFFindTheTextAndMarkItsRow) {
  const std::vector<KeyCode> finds[] = {{kCtrlQ, kF}, {kCtrlQ, kSmallF}, {kF}, {kSmallF}};
  for (const std::vector<KeyCode>& keys : finds) {
    SCOPED_TRACE(keys.size() == 2 ? "Ctrl-Q F" : "F");
    Begin();
    for (KeyCode key : keys) Press({key});
    Answer("line 42").Answer("").Run();
    EXPECT_EQ(TopText(), "line 42") << Dump();
    EXPECT_TRUE(Row(1).starts_with(" Line: 42 ")) << Row(1);
    EXPECT_EQ(AttrAt(3, 10), kFoundAttr) << "the found row in FoundColors";
    EXPECT_EQ(AttrAt(3, 1), kHitAttr) << "the text found in them swapped";
    EXPECT_EQ(AttrAt(3, 8), kFoundAttr);
    EXPECT_EQ(AttrAt(4, 1), kTextAttr);
    EXPECT_TRUE(Row(25).starts_with(" C:\\LINES.TXT")) << "the prompt row is gone";
  }
}

TEST_F(SearchProgram, ThePromptsOfferTheLastAnswers) {
  // The first question, with nothing to offer yet.
  Begin().Press({kF}).Run();
  EXPECT_EQ(RowTrimmed(25), " Search for:");

  Begin().Press({kF}).Answer("line 42").Run();
  EXPECT_EQ(RowTrimmed(25), " Options:");

  Begin().Press({kF}).Answer("line 42").Answer("u").Press({kF}).Run();
  EXPECT_EQ(RowTrimmed(25), " Search for: line 42");

  Begin().Press({kF}).Answer("line 42").Answer("u").Press({kF, keys::kEnter}).Run();
  EXPECT_EQ(RowTrimmed(25), " Options: u");
}

TEST_F(SearchProgram, UpAndDownWalkTheAnswersOfTheRun) {
  // Three searches, then keys at the next "Search for: " (the default is
  // the last text, "line 3").
  struct Walk {
    std::vector<KeyCode> keys;
    const char* shown;
  };
  const Walk walks[] = {
      {{}, " Search for: line 3"},
      {{keys::kUp}, " Search for: line 2"},  // the newest is the default already
      {{keys::kUp, keys::kUp}, " Search for: line 1"},
      {{keys::kUp, keys::kUp, keys::kUp}, " Search for: line 1"},  // no older one
      {{keys::kUp, keys::kDown}, " Search for: line 3"},
      {{keys::kUp, keys::kDown, keys::kDown}, " Search for: line 3"},
      {{kCtrlY, 'x', keys::kUp, keys::kDown}, " Search for: x"},  // the text typed comes back
      {{keys::kUp, '7'}, " Search for: line 27"},                // a recalled answer is edited
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.shown);
    Begin().Press({kF}).Answer("line 1").Answer("");
    Press({kF}).Answer("line 2").Answer("");
    Press({kF}).Answer("line 3").Answer("").Press({kF});
    for (KeyCode key : w.keys) Press({key});
    Run();
    EXPECT_EQ(RowTrimmed(25), w.shown);
  }
  // An answer asked again goes first, once; twenty are kept.
  Begin();
  for (int i = 1; i <= 22; ++i) Press({kF}).Answer("line " + std::to_string(i)).Answer("g");
  Press({kF}).Answer("line 5").Answer("g").Press({kF});
  for (int i = 0; i < 25; ++i) Press({keys::kUp});
  Run();
  EXPECT_EQ(RowTrimmed(25), " Search for: line 3") << "line 1 and 2 are gone";

  // "Hex bytes: " has answers of its own, as typed.
  Begin().Press({kF}).Answer("line 9").Answer("");
  Press({kH}).Answer("6C 69 6E 65 20 35 30");
  Press({kH}).Answer("6C 69 6E 65 20 36 30");
  Press({kH, keys::kUp, keys::kUp}).Run();
  EXPECT_EQ(RowTrimmed(25), " Hex bytes: 6C 69 6E 65 20 35 30");
}

TEST_F(SearchProgram, RSearchesForAPatternAndTellsWhatIsWrong) {
  Begin().Press({kF}).Answer("^line [5-7]0$").Answer("R").Run();
  EXPECT_EQ(TopText(), "line 50") << Dump();
  EXPECT_EQ(AttrAt(3, 1), kHitAttr);
  EXPECT_EQ(AttrAt(3, 7), kHitAttr);
  EXPECT_EQ(AttrAt(3, 8), kFoundAttr);

  Begin().Press({kF}).Answer("line (5").Answer("R").Run();
  EXPECT_TRUE(Row(25).starts_with(" Bad pattern: missing closing parenthesis at column 8.  Press"))
      << Row(25);
  EXPECT_EQ(TopText(), "line 1");

  // An unknown letter is told, then the options are asked again as typed.
  Begin().Press({kF}).Answer("line 7").Answer("ri").Run();
  EXPECT_EQ(RowTrimmed(25),
            " Unknown option i: U, B, G and R are known.  Press any key to continue...");
  Begin().Press({kF}).Answer("line 7").Answer("ri");
  S().Pause(Milliseconds(1000)).Keys({keys::kEnter});  // a message drops keys typed before it
  Run();
  EXPECT_EQ(RowTrimmed(25), " Options: ri");
  Begin().Press({kF}).Answer("line 7").Answer("ri");
  S().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  Answer("r").Run();
  EXPECT_EQ(TopText(), "line 7");
}

TEST_F(SearchProgram, NAndCtrlLRepeatFromTheView) {
  // "line 1" is in lines 1, 10 to 19 and 100; the first search starts at
  // the second row, each repeat at the row after the hit.
  struct Repeat {
    std::vector<KeyCode> keys;
    const char* top;
  };
  const Repeat repeats[] = {
      {{}, "line 10"},
      {{kN}, "line 11"},
      {{kN, kCtrlL}, "line 12"},
      {{kN, kCtrlL, kSmallN}, "line 13"},
  };
  for (const Repeat& r : repeats) {
    SCOPED_TRACE(r.top);
    Begin().Press({kF}).Answer("line 1").Answer("");
    for (KeyCode key : r.keys) Press({key});
    Run();
    EXPECT_EQ(TopText(), r.top) << Dump();
  }
}

TEST_F(SearchProgram, ANotFoundMessageLeavesTheView) {
  Begin().Press({keys::kPgDn, kF}).Answer("absent").Answer("g").Run();
  EXPECT_EQ(RowTrimmed(25), " Search string not found.  Press any key to continue...");
  EXPECT_EQ(TopText(), "line 22") << "the view is as before";
  EXPECT_EQ(AttrAt(3, 1), kTextAttr);
  EXPECT_TRUE(Row(1).starts_with(" Line: 22 ")) << Row(1);
}

TEST_F(SearchProgram, HAsksForHexBytesAndSkipsTheOptions) {
  for (const KeyCode key : {kH, kSmallH}) {
    SCOPED_TRACE(key);
    Begin().Press({key}).Run();
    EXPECT_EQ(RowTrimmed(25), " Hex bytes:");

    // "line 50" in hexadecimal; Enter searches at once.
    Begin().Press({key}).Answer("6C 69 6E 65 20 35 30").Run();
    EXPECT_EQ(TopText(), "line 50") << Dump();
    EXPECT_TRUE(Row(25).starts_with(" C:\\LINES.TXT")) << "no options prompt";
  }
  // The options of the last text search stay in force: backward from
  // line 59, "line 4" is line 49 (forward there is none).
  Begin().Press({kF}).Answer("line 60").Answer("");
  Press({kF}).Answer("line 5").Answer("b");
  Press({kH}).Answer("6C 69 6E 65 20 34").Run();
  EXPECT_EQ(TopText(), "line 49") << Dump();
}

// Runs of digits without blanks are pairs; an answer that is not hex is
// refused and asked again as typed; the next "Hex bytes: " proposes the
// last answer as it was typed, not the bytes it gave.
TEST_F(SearchProgram, HexAnswersAreCheckedAndProposedAsTyped) {
  // "line 50" without blanks.
  Begin().Press({kH}).Answer("6c696e65203530").Run();
  EXPECT_EQ(TopText(), "line 50") << Dump();

  Begin().Press({kH}).Answer("6C 69 zz").Run();
  EXPECT_EQ(RowTrimmed(25), " Invalid hex bytes.  Press any key to continue...");
  EXPECT_EQ(TopText(), "line 1") << "nothing was searched for";

  Begin().Press({kH}).Answer("6C 69 zz").Wait().Press({keys::kEnter}).Run();
  EXPECT_EQ(RowTrimmed(25), " Hex bytes: 6C 69 zz") << "asked again, the answer as typed";

  // Mended at the second asking (End keeps the default for editing).
  Begin().Press({kH}).Answer("6C 69 6E 65 20 35 3z").Wait();
  Press({keys::kEnter, keys::kEnd, keys::kBackspace});
  S().Type("0");
  Press({keys::kEnter}).Run();
  EXPECT_EQ(TopText(), "line 50") << Dump();

  Begin().Press({kH}).Answer("6c696e65203530").Press({kH}).Run();
  EXPECT_EQ(RowTrimmed(25), " Hex bytes: 6c696e65203530") << "the last answer, as typed";
}

TEST_F(SearchProgram, EscAtAnyPromptChangesNothing) {
  struct EscCase {
    const char* what;
    std::vector<KeyCode> keys;
    std::vector<std::string> answers;  // the last ends in Esc
    const char* top;                   // after a following N
  };
  // Each case first finds "line 3" (line 3), then gives up a search, then
  // repeats with N: the repeat still looks for "line 3" (line 30 next).
  const EscCase cases[] = {
      {"Search for", {kF}, {"line 7\x1b"}, "line 30"},
      {"Options", {kF}, {"line 7", "gb\x1b"}, "line 30"},
      {"Hex bytes", {kH}, {"41\x1b"}, "line 30"},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.what);
    Begin().Press({kF}).Answer("line 3").Answer("");
    for (KeyCode key : c.keys) Press({key});
    for (const std::string& answer : c.answers) Answer(answer);
    Run();
    EXPECT_EQ(TopText(), "line 3") << "the view stays: " << Dump();
    EXPECT_EQ(AttrAt(3, 10), kFoundAttr) << "and so does the found row";
    EXPECT_TRUE(Row(25).starts_with(" C:\\LINES.TXT")) << Row(25);

    Begin().Press({kF}).Answer("line 3").Answer("");
    for (KeyCode key : c.keys) Press({key});
    for (const std::string& answer : c.answers) Answer(answer);
    Press({kN}).Run();
    EXPECT_EQ(TopText(), c.top) << Dump();
  }
}

}  // namespace
}  // namespace fvx::shell::test
