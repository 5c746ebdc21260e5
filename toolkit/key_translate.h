// From what the terminal library delivers to PC key words.
//
// The terminal console reads wide characters and key codes from ncursesw
// and hands them here as a TermInput: a character, or a key by its name
// (ncurses' keyname(): "KEY_UP", "KEY_F(31)", or a terminfo extended key
// such as "kNXT5"), or a mouse report. Naming keys by their names keeps this
// file free of curses and lets tests feed exactly what a terminal sends.
//
// KeyDecoder adds the one piece of timing: Esc. A terminal sends Alt-x as
// Esc followed by x, and the application keypad's "*" as Esc O j; Esc alone
// is Esc followed by nothing. The console feeds what it reads and calls
// Timeout() when nothing more came right after an Esc.
//
// Choices where terminals and the PC disagree:
// - Byte 8 is Ctrl-H (0x2308); Backspace (byte 127, KEY_BACKSPACE) is
//   0x0E08. Both carry character 8, so key tables bound to character 8 see
//   either key. A terminal whose Backspace sends byte 8 is told so by
//   terminfo (kbs=^H) and ncurses then reports KEY_BACKSPACE.
// - Shift with a cursor key is the plain key (the PC gave the same word).
// - Ctrl-Shift counts as Ctrl, Alt-Shift as Alt, Ctrl-Alt as Ctrl.
// - The middle button counts as both buttons (0xED00), as two-button
//   drivers reported a chord.
// - A notch of the wheel is a pseudo key of its own: 0xEC00 away from the
//   user, 0xEB00 towards (command processors take each as three Up or
//   Down keys).
// - Keypad Enter is Enter (0x1C0D); the keypad digits in application mode
//   are the digits with their keypad scan codes (Num Lock on).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace fvx {

struct TermMouse {
  ScreenRow row = 1;   // 1-based cell
  ScreenCol col = 1;
  bool pressed[3] = {false, false, false};    // left, middle, right
  bool released[3] = {false, false, false};
  int wheel = 0;        // a notch of the wheel: -1 away from the user, 1 towards
  bool moved = false;
};

struct TermInput {
  enum class Kind { kChar, kKey, kMouse };
  Kind kind = Kind::kChar;
  char32_t ch = 0;         // kChar
  std::string name;        // kKey: the key's name
  TermMouse mouse;         // kMouse

  static TermInput Char(char32_t c) { return TermInput{Kind::kChar, c, {}, {}}; }
  static TermInput Key(std::string_view key_name) {
    return TermInput{Kind::kKey, 0, std::string(key_name), {}};
  }
  static TermInput Mouse(const TermMouse& m) { return TermInput{Kind::kMouse, 0, {}, m}; }
};

// The key word of a named key ("KEY_F(31)" is Ctrl-F7, 0x6400); nothing for
// keys the PC had no word for (KEY_RESIZE, ...).
std::optional<KeyCode> KeyForName(std::string_view name);
// The key word of a character as the terminal sends it (no Esc handling):
// control bytes as their Ctrl keys, 127 Backspace, printable ASCII with its
// US scan code, other characters as their code page 437 byte (scan 0);
// nothing for characters code page 437 lacks.
std::optional<KeyCode> KeyForTermChar(char32_t ch);
// The key event of a character as the terminal sends it: KeyForTermChar's
// word, with the character itself as its text when it is printable; a
// printable character that code page 437 lacks comes as keys::kTypedChar
// with its text. Nothing for the C1 controls and what has no word.
std::optional<InputEvent> TypedCharEvent(char32_t ch);

class KeyDecoder {
 public:
  // The events that `input` completes (none while an Esc waits for more).
  std::vector<InputEvent> Feed(const TermInput& input);
  // Nothing followed the Esc: finish it (Esc alone, or Alt-O after Esc O).
  std::vector<InputEvent> Timeout();
  // True while an Esc waits for what follows it.
  bool Pending() const { return state_ != State::kIdle; }

 private:
  enum class State { kIdle, kEsc, kEscO };
  void FeedIdle(const TermInput& input, std::vector<InputEvent>& out);
  void FeedMouse(const TermMouse& mouse, std::vector<InputEvent>& out);

  State state_ = State::kIdle;
  bool held_[3] = {false, false, false};
};

// Escape sequences that xterm-like terminals (tmux included) send for keys
// that a terminfo entry may not list (TERM=screen lists no modified keys),
// with the name the translation knows them by. The console defines the ones
// its terminfo lacks.
struct KnownSequence {
  std::string sequence;
  std::string name;
};
std::vector<KnownSequence> XtermKeySequences();

}  // namespace fvx
