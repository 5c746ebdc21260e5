// Key translation tables and the Esc state machine: see key_translate.h.
//
// The cursor and editing keys come in families: ncurses names the plain key
// (KEY_UP), its shifted form (KEY_SR) and, as terminfo extended keys, each
// modifier combination by a base and the xterm modifier number (kUP5 is
// Ctrl-Up: 2 Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl, 6 Ctrl-Shift, 7 Ctrl-Alt).
// One table row per physical key gives its three PC words; the function
// keys follow xterm's numbering KEY_F(1..63) in blocks of twelve.
#include "toolkit/key_translate.h"

#include <array>
#include <charconv>

#include "toolkit/glyphs.h"
#include "toolkit/scan_codes.h"

namespace fvx {

namespace {

struct EditingKey {
  std::string_view plain_name;   // ncurses name of the plain key
  std::string_view shift_name;   // ncurses name of Shift with it
  std::string_view base;         // extended-key base: kUP5 = base "UP", 5
  char final_char;               // xterm: ESC [ 1 ; m final, or 0
  int tilde_number;              // xterm: ESC [ n ; m ~, or 0
  KeyCode plain;
  KeyCode ctrl;
  KeyCode alt;
};

// clang-format off
constexpr std::array<EditingKey, 10> kEditingKeys = {{
  {"KEY_UP",    "KEY_SR",        "UP",  'A', 0, 0x4800, 0x8D00, 0x9800},  // Up arrow
  {"KEY_DOWN",  "KEY_SF",        "DN",  'B', 0, 0x5000, 0x9100, 0xA000},  // Down arrow
  {"KEY_RIGHT", "KEY_SRIGHT",    "RIT", 'C', 0, 0x4D00, 0x7400, 0x9D00},  // Right arrow
  {"KEY_LEFT",  "KEY_SLEFT",     "LFT", 'D', 0, 0x4B00, 0x7300, 0x9B00},  // Left arrow
  {"KEY_HOME",  "KEY_SHOME",     "HOM", 'H', 0, 0x4700, 0x7700, 0x9700},  // Home
  {"KEY_END",   "KEY_SEND",      "END", 'F', 0, 0x4F00, 0x7500, 0x9F00},  // End
  {"KEY_IC",    "KEY_SIC",       "IC",  0,   2, 0x5200, 0x9200, 0xA200},  // Insert
  {"KEY_DC",    "KEY_SDC",       "DC",  0,   3, 0x5300, 0x9300, 0xA300},  // Delete
  {"KEY_PPAGE", "KEY_SPREVIOUS", "PRV", 0,   5, 0x4900, 0x8400, 0x9900},  // Page Up
  {"KEY_NPAGE", "KEY_SNEXT",     "NXT", 0,   6, 0x5100, 0x7600, 0xA100},  // Page Down
}};

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

constexpr std::array<NamedKey, 25> kOtherKeys = {{
  {"KEY_BACKSPACE", 0x0E08},  // Backspace (terminfo kbs)
  {"KEY_ENTER",     0x1C0D},  // keypad Enter
  {"KEY_BTAB",      0x0F00},  // Shift-Tab
  {"KEY_BREAK",     0x0000},  // Break: Ctrl-Break as the BIOS gave it
  {"KEY_A1",        0x4700},  // keypad 7 (Home)
  {"KEY_A3",        0x4900},  // keypad 9 (PgUp)
  {"KEY_B2",        0x4C00},  // keypad 5 (centre)
  {"KEY_BEG",       0x4C00},  // keypad 5 on some terminals
  {"KEY_C1",        0x4F00},  // keypad 1 (End)
  {"KEY_C3",        0x5100},  // keypad 3 (PgDn)
  {"kpMUL",         0x372A},  // keypad *
  {"kpADD",         0x4E2B},  // keypad +
  {"kpSUB",         0x4A2D},  // keypad -
  {"kpDIV",         0xE02F},  // keypad /
  {"kpDOT",         0x532E},  // keypad .
  {"kp0",           0x5230},  // keypad 0 (application mode)
  {"kp1",           0x4F31},  // keypad 1
  {"kp2",           0x5032},  // keypad 2
  {"kp3",           0x5133},  // keypad 3
  {"kp4",           0x4B34},  // keypad 4
  {"kp5",           0x4C35},  // keypad 5
  {"kp6",           0x4D36},  // keypad 6
  {"kp7",           0x4737},  // keypad 7
  {"kp8",           0x4838},  // keypad 8
  {"kp9",           0x4939},  // keypad 9
}};

// The letter after Esc O in the application keypad, and its word.
struct KeypadLetter {
  char letter;
  KeyCode key;
};
constexpr std::array<KeypadLetter, 25> kEscOLetters = {{
  {'j', 0x372A}, {'k', 0x4E2B}, {'m', 0x4A2D}, {'o', 0xE02F},  // * + - /
  {'n', 0x532E}, {'M', 0x1C0D},                                // . Enter
  {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133},  // 0 1 2 3
  {'t', 0x4B34}, {'u', 0x4C35}, {'v', 0x4D36}, {'w', 0x4737},  // 4 5 6 7
  {'x', 0x4838}, {'y', 0x4939},                                // 8 9
  {'P', 0x3B00}, {'Q', 0x3C00}, {'R', 0x3D00}, {'S', 0x3E00},  // F1-F4
  {'A', 0x4800}, {'B', 0x5000}, {'C', 0x4D00}, {'D', 0x4B00},  // arrows
  {'H', 0x4700},                                               // Home
}};

// F1..F12 within each block of twelve of xterm's numbering: the PC words
// of F1..F10 start at `first`, F11 and F12 are `f11`, `f12`.
struct FunctionBlock {
  std::string_view modifiers;
  KeyCode first;
  KeyCode f11;
  KeyCode f12;
};
constexpr std::array<FunctionBlock, 6> kFunctionBlocks = {{
  {"plain",      0x3B00, 0x8500, 0x8600},  // KEY_F(1..12)
  {"Shift",      0x5400, 0x8700, 0x8800},  // KEY_F(13..24)
  {"Ctrl",       0x5E00, 0x8900, 0x8A00},  // KEY_F(25..36)
  {"Ctrl-Shift", 0x5E00, 0x8900, 0x8A00},  // KEY_F(37..48), as Ctrl
  {"Alt",        0x6800, 0x8B00, 0x8C00},  // KEY_F(49..60)
  {"Alt-Shift",  0x6800, 0x8B00, 0x8C00},  // KEY_F(61..63), as Alt
}};
// clang-format on

std::optional<KeyCode> FunctionKey(int n) {
  if (n < 1 || n > 63) return std::nullopt;
  const FunctionBlock& block = kFunctionBlocks[static_cast<std::size_t>((n - 1) / 12)];
  int f = (n - 1) % 12 + 1;
  if (f == 11) return block.f11;
  if (f == 12) return block.f12;
  return static_cast<KeyCode>(block.first + ((f - 1) << 8));
}

// "KEY_F(31)" -> 31.
std::optional<int> FunctionNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "KEY_F(";
  if (name.size() < kPrefix.size() + 2 || name.substr(0, kPrefix.size()) != kPrefix ||
      name.back() != ')') {
    return std::nullopt;
  }
  std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 1);
  int n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// kUP5 and friends: base and modifier number (a bare "kUP" is 2, Shift).
std::optional<KeyCode> ModifiedEditingKey(std::string_view name) {
  if (name.size() < 2 || name[0] != 'k') return std::nullopt;
  std::string_view rest = name.substr(1);
  int modifier = 2;
  if (rest.back() >= '2' && rest.back() <= '7') {
    modifier = rest.back() - '0';
    rest.remove_suffix(1);
  }
  for (const EditingKey& key : kEditingKeys) {
    if (key.base != rest) continue;
    switch (modifier) {
      case 2: return key.plain;                   // Shift
      case 3: case 4: return key.alt;             // Alt, Shift-Alt
      default: return key.ctrl;                   // Ctrl, Ctrl-Shift, Ctrl-Alt
    }
  }
  return std::nullopt;
}

InputEvent KeyEvent(KeyCode key) {
  return InputEvent{InputEvent::Kind::kKey, key, 0, 0};
}

bool AltCandidate(char32_t ch) {
  return ch < 0x80 && AltKey(static_cast<char>(ch)) != 0;
}

}  // namespace

std::optional<KeyCode> KeyForName(std::string_view name) {
  for (const EditingKey& key : kEditingKeys) {
    if (name == key.plain_name || name == key.shift_name) return key.plain;
  }
  for (const NamedKey& key : kOtherKeys) {
    if (name == key.name) return key.key;
  }
  if (std::optional<int> n = FunctionNumber(name)) return FunctionKey(*n);
  return ModifiedEditingKey(name);
}

std::optional<KeyCode> KeyForTermChar(char32_t ch) {
  if (ch == 8) return static_cast<KeyCode>(0x2308);   // Ctrl-H, not Backspace
  if (ch == 127) return keys::kBackspace;             // what Backspace sends
  if (ch < 0x80) return KeyForChar(static_cast<std::uint8_t>(ch));
  if (std::optional<std::uint8_t> byte = UnicodeToCp437(ch)) {
    return static_cast<KeyCode>(*byte);
  }
  return std::nullopt;
}

std::optional<InputEvent> TypedCharEvent(char32_t ch) {
  const bool printable = (ch >= 0x20 && ch < 0x7F) || ch >= 0xA0;
  std::optional<KeyCode> key = KeyForTermChar(ch);
  if (!key && ch >= 0xA0) key = keys::kTypedChar;
  if (!key) return std::nullopt;
  return InputEvent{InputEvent::Kind::kKey, *key, 0, 0, printable ? ch : 0};
}

std::vector<InputEvent> KeyDecoder::Feed(const TermInput& input) {
  std::vector<InputEvent> out;
  switch (state_) {
    case State::kIdle:
      FeedIdle(input, out);
      break;
    case State::kEsc:
      state_ = State::kIdle;
      if (input.kind == TermInput::Kind::kChar && input.ch == 'O') {
        state_ = State::kEscO;
      } else if (input.kind == TermInput::Kind::kChar && AltCandidate(input.ch)) {
        out.push_back(KeyEvent(AltKey(static_cast<char>(input.ch))));
      } else if (input.kind == TermInput::Kind::kKey && KeyForName(input.name) &&
                 *KeyForName(input.name) >= keys::F(1) &&
                 *KeyForName(input.name) <= keys::F(10)) {
        // Esc before F1..F10: Alt with the function key (older terminals).
        int n = (*KeyForName(input.name) >> 8) - 0x3A;
        out.push_back(KeyEvent(keys::AltF(n)));
      } else {
        out.push_back(KeyEvent(keys::kEsc));
        FeedIdle(input, out);
      }
      break;
    case State::kEscO:
      state_ = State::kIdle;
      if (input.kind == TermInput::Kind::kChar) {
        for (const KeypadLetter& letter : kEscOLetters) {
          if (input.ch == static_cast<char32_t>(letter.letter)) {
            out.push_back(KeyEvent(letter.key));
            return out;
          }
        }
      }
      out.push_back(KeyEvent(AltKey('o')));
      FeedIdle(input, out);
      break;
  }
  return out;
}

std::vector<InputEvent> KeyDecoder::Timeout() {
  std::vector<InputEvent> out;
  if (state_ == State::kEsc) out.push_back(KeyEvent(keys::kEsc));
  if (state_ == State::kEscO) out.push_back(KeyEvent(AltKey('o')));
  state_ = State::kIdle;
  return out;
}

void KeyDecoder::FeedIdle(const TermInput& input, std::vector<InputEvent>& out) {
  switch (input.kind) {
    case TermInput::Kind::kChar:
      if (input.ch == 27) {
        state_ = State::kEsc;
      } else if (std::optional<InputEvent> typed = TypedCharEvent(input.ch)) {
        out.push_back(*typed);
      }
      break;
    case TermInput::Kind::kKey:
      if (std::optional<KeyCode> key = KeyForName(input.name)) {
        out.push_back(KeyEvent(*key));
      }
      break;
    case TermInput::Kind::kMouse:
      FeedMouse(input.mouse, out);
      break;
  }
}

// A press gives the button's pseudo key; a press while the other button is
// held, or both pressed in one report, gives both. A wheel notch gives its
// own pseudo key and changes nothing that is held. ncurses reports a press
// and release that came together as one "clicked" report: that is a press
// (judged by what was held before) and then a release.
void KeyDecoder::FeedMouse(const TermMouse& mouse, std::vector<InputEvent>& out) {
  constexpr int kLeft = 0, kMiddle = 1, kRight = 2;
  auto click = [&](KeyCode key) {
    out.push_back(InputEvent{InputEvent::Kind::kMouseButton, key, mouse.row, mouse.col});
  };
  if (mouse.wheel != 0) {
    click(mouse.wheel < 0 ? keys::kWheelUp : keys::kWheelDown);
    return;
  }
  const bool* pressed = mouse.pressed;
  if (pressed[kLeft] && pressed[kRight]) {
    click(keys::kMouseBoth);
  } else if (pressed[kLeft]) {
    click(held_[kRight] ? keys::kMouseBoth : keys::kMouseLeft);
  } else if (pressed[kRight]) {
    click(held_[kLeft] ? keys::kMouseBoth : keys::kMouseRight);
  }
  if (pressed[kMiddle]) click(keys::kMouseBoth);
  for (int b = 0; b < 3; ++b) {
    held_[b] = (held_[b] || pressed[b]) && !mouse.released[b];
  }
  if (!pressed[kLeft] && !pressed[kMiddle] && !pressed[kRight]) {
    out.push_back(InputEvent{InputEvent::Kind::kMouseMove, 0, mouse.row, mouse.col});
  }
}

std::vector<KnownSequence> XtermKeySequences() {
  std::vector<KnownSequence> out;
  auto add = [&out](std::string sequence, std::string name) {
    out.push_back(KnownSequence{std::move(sequence), std::move(name)});
  };
  const std::string esc = "\x1b";
  // Cursor and editing keys, plain (both cursor modes) and with modifiers.
  for (const EditingKey& key : kEditingKeys) {
    if (key.final_char != 0) {
      add(esc + "[" + key.final_char, std::string(key.plain_name));
      add(esc + "O" + key.final_char, std::string(key.plain_name));
    } else {
      add(esc + "[" + std::to_string(key.tilde_number) + "~", std::string(key.plain_name));
    }
    for (int m = 2; m <= 7; ++m) {
      std::string name = "k" + std::string(key.base) + (m == 2 ? "" : std::to_string(m));
      std::string mod = ";" + std::to_string(m);
      if (key.final_char != 0) {
        add(esc + "[1" + mod + key.final_char, name);
      } else {
        add(esc + "[" + std::to_string(key.tilde_number) + mod + "~", name);
      }
    }
  }
  // Home and End as other terminals send them.
  add(esc + "[1~", "KEY_HOME");
  add(esc + "[7~", "KEY_HOME");
  add(esc + "[4~", "KEY_END");
  add(esc + "[8~", "KEY_END");
  add(esc + "[Z", "KEY_BTAB");
  // Function keys: F1-F4 as SS3 P..S (or CSI 11~..14~), F5-F12 as CSI n~;
  // with a modifier m the xterm form, numbered in blocks of twelve.
  constexpr std::array<int, 12> kTilde = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  constexpr std::array<int, 6> kModifierOfBlock = {1, 2, 5, 6, 3, 4};
  for (int f = 1; f <= 12; ++f) {
    for (std::size_t block = 0; block < kModifierOfBlock.size(); ++block) {
      int n = f + 12 * static_cast<int>(block);
      if (n > 63) continue;
      std::string name = "KEY_F(" + std::to_string(n) + ")";
      int m = kModifierOfBlock[block];
      if (m == 1) {
        if (f <= 4) add(esc + "O" + static_cast<char>('P' + f - 1), name);
        add(esc + "[" + std::to_string(kTilde[static_cast<std::size_t>(f - 1)]) + "~", name);
      } else if (f <= 4) {
        add(esc + "[1;" + std::to_string(m) + static_cast<char>('P' + f - 1), name);
      } else {
        add(esc + "[" + std::to_string(kTilde[static_cast<std::size_t>(f - 1)]) + ";" +
                std::to_string(m) + "~",
            name);
      }
    }
  }
  // The application keypad.
  add(esc + "Oj", "kpMUL");
  add(esc + "Ok", "kpADD");
  add(esc + "Om", "kpSUB");
  add(esc + "Oo", "kpDIV");
  add(esc + "On", "kpDOT");
  add(esc + "OM", "KEY_ENTER");
  for (int d = 0; d <= 9; ++d) {
    add(esc + "O" + static_cast<char>('p' + d), "kp" + std::to_string(d));
  }
  return out;
}

}  // namespace fvx
