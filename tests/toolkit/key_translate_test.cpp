// Key translation: what a terminal delivers through ncurses, in, and the PC
// key word, out. Each row names the physical key.
#include "toolkit/key_translate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace fvx {
namespace {

using In = TermInput;

// Feeds made-up terminal input to the key decoder and compares the key words that come out,
// written as four hex digits, with tables of expected ones. Keyboard rows run through Decode,
// which keeps one decoder for a whole run, because an Esc is held until the next input or
// Timeout() settles what it means. Mouse rows build their reports with Report and Wheel and also
// need one decoder per row, since held buttons carry over from report to report. The last test
// compares the console's own escape sequences with terminfo names through KeyForName.
std::string Hex(KeyCode key) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", key);
  return text;
}

// The key words a run of inputs gives, Timeout() called at the end as the
// console does when nothing more comes.
std::vector<std::string> Decode(const std::vector<In>& inputs) {
  // One decoder serves the whole run, since an Esc changes the meaning of the input after it: 27
  // then 'x' must give the one word 2D00, not 011B and a plain x.
  KeyDecoder decoder;
  std::vector<std::string> words;
  auto take = [&words](const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::kKey) words.push_back(Hex(event.key));
    }
  };
  for (const In& input : inputs) take(decoder.Feed(input));
  // An Esc as the last input is still held back at this point. Without the timeout the row "Esc
  // alone" would give no word, and Esc O would lose its 1800.
  take(decoder.Timeout());
  return words;
}

// An empty words list means the input must give no key, as for a window resize. The key text is
// only printed when the row fails.
struct KeyCase {
  std::vector<In> inputs;
  std::vector<std::string> words;
  const char* key;   // the physical key
};

TEST(KeyTranslate, TerminalInputGivesThePcKeyWord) {
  // A word holds the scan code in its high byte and the character in its low byte: 'a' is 1E and
  // 61. Function keys come in groups of twelve: from 1 plain, 13 Shift, 25 Ctrl, 37 Ctrl-Shift, 49
  // Alt. KEY_F(31) is thus 31 - 25 = 6 past Ctrl-F1, so 5E + 6 = 64, and KEY_F(43), 6 past 37,
  // gives the same word.
  const std::vector<KeyCase> cases = {
      // Printable characters: US scan code and character.
      {{In::Char('a')}, {"1E61"}, "a"},
      {{In::Char('H')}, {"2348"}, "Shift-H"},
      {{In::Char('h')}, {"2368"}, "h"},
      {{In::Char(' ')}, {"3920"}, "Space"},
      {{In::Char('*')}, {"092A"}, "Shift-8 (*)"},
      {{In::Char('-')}, {"0C2D"}, "minus"},
      {{In::Char('0')}, {"0B30"}, "0"},
      // Control characters.
      {{In::Char(1)}, {"1E01"}, "Ctrl-A"},
      {{In::Char(3)}, {"2E03"}, "Ctrl-C (raw mode: a key, no signal)"},
      {{In::Char(8)}, {"2308"}, "Ctrl-H"},
      {{In::Char(12)}, {"260C"}, "Ctrl-L"},
      {{In::Char(21)}, {"1615"}, "Ctrl-U"},
      {{In::Char(26)}, {"2C1A"}, "Ctrl-Z"},
      {{In::Char(9)}, {"0F09"}, "Tab"},
      {{In::Char(13)}, {"1C0D"}, "Enter"},
      {{In::Char(10)}, {"1C0A"}, "Ctrl-J / Ctrl-Enter"},
      {{In::Char(127)}, {"0E08"}, "Backspace (sends DEL)"},
      {{In::Key("KEY_BACKSPACE")}, {"0E08"}, "Backspace (terminfo kbs)"},
      // Beyond ASCII: the code page 437 byte, scan code 0.
      {{In::Char(U'é')}, {"0082"}, "e acute"},
      {{In::Char(U'€')}, {"F000"}, "euro sign: not in code page 437, the typed-character word"},
      // Esc and Alt.
      {{In::Char(27)}, {"011B"}, "Esc alone"},
      {{In::Char(27), In::Char('x')}, {"2D00"}, "Alt-X"},
      {{In::Char(27), In::Char('h')}, {"2300"}, "Alt-H"},
      {{In::Char(27), In::Char('j')}, {"2400"}, "Alt-J"},
      {{In::Char(27), In::Char('Q')}, {"1000"}, "Alt-Shift-Q"},
      {{In::Char(27), In::Char('1')}, {"7800"}, "Alt-1"},
      {{In::Char(27), In::Char('=')}, {"8300"}, "Alt-="},
      {{In::Char(27), In::Char(27)}, {"011B", "011B"}, "Esc twice"},
      {{In::Char(27), In::Char('[')}, {"011B", "1A5B"}, "Esc, then ["},
      {{In::Char(27), In::Key("KEY_F(1)")}, {"6800"}, "Alt-F1 as Esc F1"},
      {{In::Char(27), In::Key("KEY_UP")}, {"011B", "4800"}, "Esc, then Up"},
      {{In::Char(27), In::Char('O'), In::Char('j')}, {"372A"}, "keypad * (application mode)"},
      {{In::Char(27), In::Char('O'), In::Char('M')}, {"1C0D"}, "keypad Enter"},
      {{In::Char(27), In::Char('O')}, {"1800"}, "Alt-O"},
      {{In::Char(27), In::Char('O'), In::Char('z')}, {"1800", "2C7A"}, "Alt-O, then z"},
      {{In::Key("kpMUL")}, {"372A"}, "keypad * (terminfo kpMUL)"},
      // Function keys, xterm numbering.
      {{In::Key("KEY_F(1)")}, {"3B00"}, "F1"},
      {{In::Key("KEY_F(10)")}, {"4400"}, "F10"},
      {{In::Key("KEY_F(11)")}, {"8500"}, "F11"},
      {{In::Key("KEY_F(12)")}, {"8600"}, "F12"},
      {{In::Key("KEY_F(13)")}, {"5400"}, "Shift-F1"},
      {{In::Key("KEY_F(22)")}, {"5D00"}, "Shift-F10"},
      {{In::Key("KEY_F(25)")}, {"5E00"}, "Ctrl-F1"},
      {{In::Key("KEY_F(31)")}, {"6400"}, "Ctrl-F7"},
      {{In::Key("KEY_F(33)")}, {"6600"}, "Ctrl-F9"},
      {{In::Key("KEY_F(34)")}, {"6700"}, "Ctrl-F10"},
      {{In::Key("KEY_F(43)")}, {"6400"}, "Ctrl-Shift-F7"},
      {{In::Key("KEY_F(49)")}, {"6800"}, "Alt-F1"},
      {{In::Key("KEY_F(58)")}, {"7100"}, "Alt-F10"},
      {{In::Key("KEY_F(64)")}, {}, "no such function key"},
      // Cursor and editing keys.
      {{In::Key("KEY_UP")}, {"4800"}, "Up"},
      {{In::Key("KEY_DOWN")}, {"5000"}, "Down"},
      {{In::Key("KEY_LEFT")}, {"4B00"}, "Left"},
      {{In::Key("KEY_RIGHT")}, {"4D00"}, "Right"},
      {{In::Key("KEY_HOME")}, {"4700"}, "Home"},
      {{In::Key("KEY_END")}, {"4F00"}, "End"},
      {{In::Key("KEY_PPAGE")}, {"4900"}, "PgUp"},
      {{In::Key("KEY_NPAGE")}, {"5100"}, "PgDn"},
      {{In::Key("KEY_IC")}, {"5200"}, "Ins"},
      {{In::Key("KEY_DC")}, {"5300"}, "Del"},
      {{In::Key("KEY_SR")}, {"4800"}, "Shift-Up"},
      {{In::Key("KEY_SLEFT")}, {"4B00"}, "Shift-Left"},
      {{In::Key("kLFT5")}, {"7300"}, "Ctrl-Left"},
      {{In::Key("kRIT5")}, {"7400"}, "Ctrl-Right"},
      {{In::Key("kPRV5")}, {"8400"}, "Ctrl-PgUp"},
      {{In::Key("kNXT5")}, {"7600"}, "Ctrl-PgDn"},
      {{In::Key("kHOM5")}, {"7700"}, "Ctrl-Home"},
      {{In::Key("kEND5")}, {"7500"}, "Ctrl-End"},
      {{In::Key("kUP5")}, {"8D00"}, "Ctrl-Up"},
      {{In::Key("kDC5")}, {"9300"}, "Ctrl-Del"},
      {{In::Key("kLFT6")}, {"7300"}, "Ctrl-Shift-Left"},
      {{In::Key("kLFT3")}, {"9B00"}, "Alt-Left"},
      {{In::Key("kUP")}, {"4800"}, "Shift-Up (extended name)"},
      {{In::Key("KEY_BTAB")}, {"0F00"}, "Shift-Tab"},
      {{In::Key("KEY_ENTER")}, {"1C0D"}, "keypad Enter (terminfo)"},
      {{In::Key("KEY_B2")}, {"4C00"}, "keypad 5"},
      {{In::Key("KEY_BREAK")}, {"0000"}, "Break: Ctrl-Break"},
      {{In::Key("KEY_RESIZE")}, {}, "window resized: no key"},
      {{In::Key("kXYZ5")}, {}, "unknown extended key"},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Decode(c.inputs), c.words) << c.key;
  }
}

// Checks the decoder between inputs, which Decode can't show: Esc gives no event but sets
// Pending(), and the next character settles it.
TEST(KeyTranslate, EscWaitsForWhatFollows) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed(In::Char(27)).empty());
  EXPECT_TRUE(decoder.Pending());
  std::vector<InputEvent> alt = decoder.Feed(In::Char('x'));
  // ASSERT, because the next line indexes the first event. One event, not two, shows that Esc and
  // x became a single Alt-X.
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].key, 0x2D00);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.Timeout().empty()) << "nothing pending, nothing to finish";
}

// Calls TypedCharEvent directly, with no decoder and so no Esc state. The text matters where the
// word can't tell characters apart: small lambda and the kanji both give F000, and only their text
// differs.
TEST(KeyTranslate, TypedCharactersCarryTheirText) {
  struct Case {
    char32_t ch;
    const char* word;   // nullptr: no event
    // Zero for a key that enters no character, such as Ctrl-A.
    char32_t text;
    const char* what;
  } cases[] = {
      {U'a', "1E61", U'a', "ASCII: its key word and itself"},
      {U'é', "0082", U'é', "in code page 437: its byte"},
      {U'Ω', "00EA", U'Ω', "Greek capital omega is in code page 437 too"},
      {U'λ', "F000", U'λ', "Greek small lambda is not"},
      {U'日', "F000", U'日', "a kanji"},
      {1, "1E01", 0, "Ctrl-A types nothing"},
      {127, "0E08", 0, "Backspace types nothing"},
      {U'\u0085', nullptr, 0, "a C1 control is no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<InputEvent> event = TypedCharEvent(c.ch);
    // Event and expected word must be present or absent together. A mismatch ends the test here,
    // so the code below never reads an empty event.
    ASSERT_EQ(event.has_value(), c.word != nullptr);
    if (!event) continue;
    EXPECT_EQ(Hex(event->key), c.word);
    EXPECT_EQ(static_cast<std::uint32_t>(event->text), static_cast<std::uint32_t>(c.text));
  }
}

struct MouseCase {
  std::vector<TermMouse> reports;
  std::vector<std::string> events;   // "EF00@5,10" for a click, "move@r,c"
  const char* what;
};

// Builds a button or motion report from letters: L, M and R set entries 0, 1 and 2, so "LR"
// presses buttons 0 and 2. The same letter in both strings means pressed and released within one
// report. With both strings empty the report counts as motion.
TermMouse Report(ScreenRow row, ScreenCol col, std::string_view pressed,
                 std::string_view released) {
  TermMouse mouse;
  mouse.row = row;
  mouse.col = col;
  const std::string_view names = "LMR";
  for (int b = 0; b < 3; ++b) {
    mouse.pressed[b] = pressed.find(names[static_cast<std::size_t>(b)]) != std::string_view::npos;
    mouse.released[b] = released.find(names[static_cast<std::size_t>(b)]) != std::string_view::npos;
  }
  mouse.moved = pressed.empty() && released.empty();
  return mouse;
}

// Report without letters marks the report as motion, so that flag has to be cleared before the
// notch is set; -1 is away from the user, 1 towards.
TermMouse Wheel(ScreenRow row, ScreenCol col, int notch) {
  TermMouse mouse = Report(row, col, "", "");
  mouse.moved = false;
  mouse.wheel = notch;
  return mouse;
}

// The word depends on the buttons already held: left alone gives EF00, right alone EE00, and both
// ED00, as does the middle button. After a left press a right press therefore gives ED00, but EE00
// once the left is released, in its own report or in the same one. A release itself comes out as a
// move.
TEST(KeyTranslate, MouseReportsGiveButtonsWithTheirCellAndMoves) {
  const std::vector<MouseCase> cases = {
      {{Report(5, 10, "L", "")}, {"EF00@5,10"}, "left press"},
      {{Report(5, 10, "R", "")}, {"EE00@5,10"}, "right press"},
      {{Report(2, 3, "M", "")}, {"ED00@2,3"}, "middle press counts as both"},
      {{Report(1, 1, "L", ""), Report(1, 1, "R", "")}, {"EF00@1,1", "ED00@1,1"},
       "right pressed while left is held"},
      {{Report(1, 1, "LR", "")}, {"ED00@1,1"}, "both in one report"},
      {{Report(1, 1, "L", "L"), Report(1, 1, "R", "R")}, {"EF00@1,1", "EE00@1,1"},
       "two clicks (press and release reported together)"},
      {{Report(1, 1, "L", ""), Report(1, 1, "", "L"), Report(4, 4, "R", "")},
       {"EF00@1,1", "move@1,1", "EE00@4,4"}, "release, then the other button"},
      {{Report(7, 8, "", "")}, {"move@7,8"}, "motion"},
      {{Wheel(9, 4, -1)}, {"EC00@9,4"}, "a wheel notch away from the user"},
      {{Wheel(9, 4, 1)}, {"EB00@9,4"}, "a wheel notch towards the user"},
      {{Report(1, 1, "L", ""), Wheel(1, 1, 1), Report(1, 1, "R", "")},
       {"EF00@1,1", "EB00@1,1", "ED00@1,1"}, "the wheel leaves a held button held"},
  };
  for (const MouseCase& c : cases) {
    // Made anew for each row, as a left button still held from one row would turn the next row's
    // right press into ED00.
    KeyDecoder decoder;
    std::vector<std::string> events;
    for (const TermMouse& report : c.reports) {
      for (const InputEvent& event : decoder.Feed(In::Mouse(report))) {
        std::string cell = "@" + std::to_string(event.row) + "," + std::to_string(event.col);
        events.push_back(event.kind == InputEvent::Kind::kMouseMove ? "move" + cell
                                                                    : Hex(event.key) + cell);
      }
    }
    EXPECT_EQ(events, c.events) << c.what;
  }
}

TEST(KeyTranslate, EscBeforeAMouseReportIsEscAlone) {
  // Decode leaves out events that are not keys, so the press isn't listed. What is checked is that
  // the held Esc comes out as itself and isn't lost when a mouse report follows.
  EXPECT_EQ(Decode({In::Char(27), In::Mouse(Report(1, 1, "L", ""))}),
            std::vector<std::string>{"011B"});
}

// The sequences the console defines for terminals whose terminfo lacks
// them (TERM=screen) must all be keys the translation knows, and must agree
// with what tmux-256color's terminfo says about the same sequences.
TEST(KeyTranslate, XtermSequencesNameKnownKeys) {
  std::set<std::string> seen;
  for (const KnownSequence& known : XtermKeySequences()) {
    EXPECT_TRUE(KeyForName(known.name).has_value()) << known.name;
    EXPECT_TRUE(seen.insert(known.sequence).second)
        << "sequence defined twice, for " << known.name;
  }
  struct Terminfo {
    const char* sequence;
    const char* name;
  };
  const Terminfo tmux_256color[] = {
      {"\x1b[18;5~", "KEY_F(31)"},  // kf31: Ctrl-F7
      {"\x1b[20;5~", "KEY_F(33)"},  // kf33: Ctrl-F9
      {"\x1b[1;2P", "KEY_F(13)"},   // kf13: Shift-F1
      {"\x1b[1;3P", "KEY_F(49)"},   // kf49: Alt-F1
      {"\x1b[6;5~", "kNXT5"},       // Ctrl-PgDn
      {"\x1b[5;5~", "kPRV5"},       // Ctrl-PgUp
      {"\x1b[1;5D", "kLFT5"},       // Ctrl-Left
      {"\x1b[1;5H", "kHOM5"},       // Ctrl-Home
      {"\x1b[3;5~", "kDC5"},        // Ctrl-Del
      {"\x1bOP", "KEY_F(1)"},       // kf1
      {"\x1b[21~", "KEY_F(10)"},    // kf10
      {"\x1b[1~", "KEY_HOME"},      // khome
      {"\x1b[4~", "KEY_END"},       // kend
  };
  for (const Terminfo& entry : tmux_256color) {
    // The comparison below runs only on a match, so a sequence absent from the table would pass
    // unnoticed without this flag.
    bool found = false;
    for (const KnownSequence& known : XtermKeySequences()) {
      if (known.sequence == entry.sequence) {
        found = true;
        // Compares the translated words, not the names. Two unknown names would also compare
        // equal, both being empty, but the first loop has already checked that the names in the
        // console's table are known.
        EXPECT_EQ(KeyForName(known.name), KeyForName(entry.name)) << entry.name;
      }
    }
    EXPECT_TRUE(found) << entry.name;
  }
}

}  // namespace
}  // namespace fvx
