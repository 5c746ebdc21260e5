// The PC key words of typed characters on a US keyboard.
//
// The BIOS put the key's scan code beside the character; the program's key
// tables match on the character, but a few routines compare whole words
// (0x3920 Space, 0x2348 'H'), so the scan code must be the one the PC gave.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/types.h"

namespace fvx {

// The scan code of the key that types printable ASCII `ch` (0x20-0x7E),
// shifted or not.
std::optional<std::uint8_t> ScanCodeOf(char ch);

// The key word of a character as typed: printable ASCII with its scan code;
// 1-26 as Ctrl-A..Ctrl-Z except 8 (Backspace 0x0E08), 9 (Tab 0x0F09), 10
// (Ctrl-Enter 0x1C0A) and 13 (Enter 0x1C0D); 27 Esc; 0 and 28-31 as the
// other Ctrl keys; bytes 127-255 with scan code 0 (typed on the keypad with
// Alt, as DOS users did).
KeyCode KeyForChar(std::uint8_t ch);

// Ctrl-letter (either case): the letter's scan code and 1..26.
KeyCode CtrlKey(char letter);
// Alt-letter or Alt-digit, Alt-minus, Alt-equals: the PC gave scan code and
// character 0 (Alt-X 0x2D00; Alt-1 0x7800 .. Alt-0 0x8100). 0 for others.
KeyCode AltKey(char ch);

}  // namespace fvx
