// The Browser's default key table and the command processor built over it.
//
// The table is shipped in the processor's byte form (see
// command_processor.h); it is written here as one binding per row so each
// row reads as its keys and command, and encoded in table order. Letters as
// second keys are stored as their control keys: the processor's option 1
// folds B, b and Ctrl-B into one.
//
// The keys of less that no key of the table's own takes come last, so a
// user of that pager finds its habits: g G < > b j k and / ?. (q and Q,
// which end the program, are the shell's to bind.) 290 bytes of entries
// plus the end byte; with the shell's bindings the table holds 353 bytes,
// within the capacity.
#include "browser/browser.h"

namespace fvx {
namespace {

using namespace bcmd;

// Key words: extended keys carry their scan code (character 0); Ctrl-letter
// carries the letter's scan code and 1..26; mouse buttons are pseudo keys.
constexpr KeyCode kCtrlA = 0x1E01, kCtrlB = 0x3002, kCtrlC = 0x2E03, kCtrlD = 0x2004,
                  kCtrlE = 0x1205, kCtrlF = 0x2106, kCtrlH = 0x2308, kCtrlJ = 0x240A,
                  kCtrlK = 0x250B, kCtrlL = 0x260C, kCtrlN = 0x310E, kCtrlP = 0x1910,
                  kCtrlQ = 0x1011, kCtrlR = 0x1312, kCtrlS = 0x1F13, kCtrlT = 0x1414,
                  kCtrlU = 0x1615, kCtrlW = 0x1117, kCtrlX = 0x2D18, kCtrlZ = 0x2C1A;
constexpr KeyCode Digit(int d) { return static_cast<KeyCode>(((0x02 + (d + 9) % 10) << 8) | ('0' + d)); }
constexpr KeyCode kKeyN = 0x314E, kKeyn = 0x316E, kKeyF = 0x2146, kKeyf = 0x2166;
constexpr KeyCode kKeyg = 0x2267, kKeyG = 0x2247, kKeyb = 0x3062, kKeyj = 0x246A,
                  kKeyk = 0x256B, kKeyLess = 0x333C, kKeyGreater = 0x343E,
                  kKeySlash = 0x352F, kKeyQuestion = 0x353F;

constexpr KeyBinding kDefaultBindings[] = {
    {keys::kCtrlBreak, 0, cmdQuit},
    {keys::F(1), 0, cmdContextHelp},       // the shell rebinds it to 209
    {keys::F(3), 0, cmdNewFile},           // the shell rebinds it to 203
    {keys::F(7), 0, cmdBlockBegin},
    {keys::F(8), 0, cmdBlockEnd},
    {keys::kHome, 0, cmdLeftEdge},         // the shell rebinds it to 22
    {keys::kUp, 0, cmdUp},
    {keys::kPgUp, 0, cmdPageUp},
    {keys::kLeft, 0, cmdLeft},
    {keys::kRight, 0, cmdRight},
    {keys::kEnd, 0, cmdRightEdge},         // the shell rebinds it to 23
    {keys::kDown, 0, cmdDown},
    {keys::kPgDn, 0, cmdPageDown},
    {keys::kCtrlLeft, 0, cmdLeftEdge},
    {keys::kCtrlRight, 0, cmdRightEdge},
    {keys::kCtrlPgDn, 0, cmdEndOfFile},
    {keys::kCtrlPgUp, 0, cmdTopOfFile},
    {kCtrlA, 0, cmdLeftTen},
    {kCtrlC, 0, cmdPageDown},
    {kCtrlD, 0, cmdRight},
    {kCtrlE, 0, cmdUp},
    {kCtrlF, 0, cmdRightTen},
    {kCtrlH, 0, cmdHexToggle},             // Backspace is Ctrl-H too
    {kCtrlL, 0, cmdFindNext},
    {kCtrlR, 0, cmdPageUp},
    {kCtrlS, 0, cmdLeft},
    {kCtrlW, 0, cmdUp},
    {kCtrlX, 0, cmdDown},
    {kCtrlZ, 0, cmdDown},
    {keys::kEsc, 0, cmdQuit},
    {kCtrlB, 0x250B, cmdBlockEndScreen},   // Ctrl-B K
    {kCtrlJ, 0x260C, cmdGotoLine},         // Ctrl-J L
    {kCtrlK, kCtrlB, cmdBlockBegin},       // Ctrl-K B
    {kCtrlK, kCtrlH, cmdBlockToggle},      // Ctrl-K H
    {kCtrlK, kCtrlK, cmdBlockEnd},         // Ctrl-K K
    {kCtrlK, kCtrlN, cmdNewFile},          // Ctrl-K N
    {kCtrlK, kCtrlP, cmdBlockPrint},       // Ctrl-K P
    {kCtrlK, kCtrlW, cmdBlockWrite},       // Ctrl-K W
    {kCtrlK, Digit(0), cmdSetMarker0},
    {kCtrlK, Digit(1), cmdSetMarker0 + 1},
    {kCtrlK, Digit(2), cmdSetMarker0 + 2},
    {kCtrlK, Digit(3), cmdSetMarker0 + 3},
    {kCtrlQ, kCtrlB, cmdJumpBlockBegin},   // Ctrl-Q B
    {kCtrlQ, kCtrlC, cmdEndOfFile},        // Ctrl-Q C
    {kCtrlQ, kCtrlD, cmdRightEdge},        // Ctrl-Q D
    {kCtrlQ, kCtrlE, cmdFollow},           // Ctrl-Q E
    {kCtrlQ, kCtrlF, cmdFind},             // Ctrl-Q F
    {kCtrlQ, kCtrlH, cmdHighBitToggle},    // Ctrl-Q H
    {kCtrlQ, kCtrlK, cmdJumpBlockEnd},     // Ctrl-Q K
    {kCtrlQ, kCtrlL, cmdLineEndsToggle},   // Ctrl-Q L
    {kCtrlQ, kCtrlR, cmdTopOfFile},        // Ctrl-Q R
    {kCtrlQ, kCtrlS, cmdLeftEdge},         // Ctrl-Q S
    {kCtrlQ, kCtrlT, cmdTabToggle},        // Ctrl-Q T
    {kCtrlQ, kCtrlU, cmdCharsetToggle},    // Ctrl-Q U
    {kCtrlQ, kCtrlA, cmdProgramOutputToggle},  // Ctrl-Q A
    {kCtrlQ, kCtrlW, cmdWrapToggle},       // Ctrl-Q W
    {kCtrlQ, kCtrlN, cmdLineNumbersToggle},  // Ctrl-Q N
    {kCtrlQ, Digit(0), cmdJumpMarker0},
    {kCtrlQ, Digit(1), cmdJumpMarker0 + 1},
    {kCtrlQ, Digit(2), cmdJumpMarker0 + 2},
    {kCtrlQ, Digit(3), cmdJumpMarker0 + 3},
    {keys::kMouseLeft, 0, cmdMouseSelect},
    {keys::kMouseRight, 0, cmdQuit},
    {keys::kMouseBoth, 0, cmdContextHelp},
    {kKeyN, 0, cmdFindNext},
    {kKeyn, 0, cmdFindNext},
    {kKeyF, 0, cmdFind},
    {kKeyf, 0, cmdFind},
    {keys::F(6), 0, cmdPickFileFromStart},
    {kCtrlB, kCtrlF, cmdAutoScrollBack},   // Ctrl-B F
    {kKeyg, 0, cmdTopOfFile},              // the keys of less
    {kKeyG, 0, cmdEndOfFile},
    {kKeyLess, 0, cmdTopOfFile},
    {kKeyGreater, 0, cmdEndOfFile},
    {kKeyb, 0, cmdPageUp},
    {kKeyj, 0, cmdDown},
    {kKeyk, 0, cmdUp},
    {kKeySlash, 0, cmdSearchForward},
    {kKeyQuestion, 0, cmdSearchBackward},
};

}  // namespace

std::vector<std::uint8_t> DefaultBrowserKeyTable() {
  return EncodeKeyTable(kDefaultBindings);
}

CommandProcessor& BrowserCommands() {
  static CommandProcessor processor(DefaultBrowserKeyTable(), kBrowserKeyTableCapacity,
                                    CommandProcessor::kOptCtrlLetters);
  return processor;
}

}  // namespace fvx
