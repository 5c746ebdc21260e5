// Keys and mouse clicks as the program reads them. The console's events are
// queued here; mouse motion only moves the toolkit's idea of the pointer.
#pragma once

#include <functional>

#include "toolkit/types.h"

namespace fvx {

// A key or a mouse button (pseudo key 0xEF00, 0xEE00, 0xED00) with the cell
// the click was made on (0 for keys).
struct KeyPress {
  KeyCode key = 0;
  ScreenRow row = 0;
  ScreenCol col = 0;
  // A typed character as the terminal sent it (Unicode), else 0. The key
  // word carries its code page 437 byte, or is keys::kTypedChar for a
  // character code page 437 lacks.
  char32_t text = 0;
};

// True when a key or click is waiting (takes in what the device has sent).
bool KeyWaiting();
// Wait for and read one key word (clicks included, as their pseudo keys).
KeyCode ReadKeyCode();
KeyPress ReadKeyPress();
// DOS ReadKey: the character; for an extended key 0 first and the scan code
// at the next call.
char ReadKeyChar();
// Put a key back at the front of the queue.
void UnreadKey(KeyPress press);
// Reads the keys typed ahead up to an Esc, which it takes (true); the keys
// before it go back to the front of the queue in their order, for what
// follows. False when no Esc was waiting. `each`, when given, sees every
// key read, the Esc too, before it is looked at.
bool EscTypedAhead(const std::function<void(const KeyPress&)>& each = {});

}  // namespace fvx
