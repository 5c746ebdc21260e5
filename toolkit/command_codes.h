// Command codes: what a CommandProcessor gives for a key or a two-key
// sequence. Each code is defined once. Names carry their owner's prefix:
// `cmd` for the commands every window knows (and, in browser/ and shell/,
// the Browser's and the shell's own), `pk` for the pick lists'.
#pragma once

#include "toolkit/types.h"

namespace fvx {

// Commands every window knows.
inline constexpr CommandCode cmdNone = 0;          // unmatched key
inline constexpr CommandCode cmdChar = 1;          // a plain character
inline constexpr CommandCode cmdSelect = 3;        // Return: the run ends with a choice
inline constexpr CommandCode cmdQuit = 4;          // Esc: the run ends without one
inline constexpr CommandCode cmdError = 5;         // the run ended by a status
inline constexpr CommandCode cmdMouseSelect = 6;   // a click that leaves the window
inline constexpr CommandCode cmdContextHelp = 31;  // F1

// The pick lists' commands (the toolkit's pick-list key table).
inline constexpr CommandCode pkSelect = cmdSelect;
inline constexpr CommandCode pkQuit = cmdQuit;
inline constexpr CommandCode pkMouseSelect = cmdMouseSelect;
inline constexpr CommandCode pkUnmarkAll = 7;
inline constexpr CommandCode pkFirst = 8;
inline constexpr CommandCode pkLast = 9;
inline constexpr CommandCode pkLeft = 10;
inline constexpr CommandCode pkRight = 11;
inline constexpr CommandCode pkUp = 12;
inline constexpr CommandCode pkDown = 13;
inline constexpr CommandCode pkPageUp = 18;
inline constexpr CommandCode pkPageDown = 19;
inline constexpr CommandCode pkUnmark = 25;
inline constexpr CommandCode pkMark = 30;
inline constexpr CommandCode pkHelp = cmdContextHelp;
inline constexpr CommandCode pkBlockBegin = 81;
inline constexpr CommandCode pkBlockEnd = 82;
inline constexpr CommandCode pkMarkAllOrNone = 84;
inline constexpr CommandCode pkToggleMark = 119;

}  // namespace fvx
