// Reading a line of program output as it shows: the characters a terminal
// would draw, with the colours its sequences set and the bold and underline
// of backspace overstrike, and what the right edge and the search's
// sideways scroll need of it: columns.
//
// Escape sequences take no columns. An SGR sequence (ESC [ ... m) sets the
// state the characters after it show in (sgr.h); every other sequence is
// read and dropped whole: CSI (cursor moves, erasing, private modes), the
// strings of OSC, DCS, SOS, PM and APC (window titles, hyperlinks) up to
// their BEL or ST, character-set designations and the two-byte ones. A
// sequence ends at a byte it cannot hold (a control byte, a line end),
// which is read again as text; a string is cut after kMaxString bytes, so
// a sequence never left open cannot hide a line of any length.
//
// Overstrike, as man and nroff write it: a character, a backspace and a
// character again is that character in bold; an underscore, a backspace
// and a character (or the character, a backspace and an underscore) is
// the character underlined; any other pair shows the second. The pairs
// chain (_ BS x BS x is bold and underlined). A wide character is struck
// over after one backspace or two. A backspace that strikes over nothing
// is dropped.
//
// Characters are read as the file's character set reads them (code page
// 437 bytes or UTF-8, utf8_text.h); sequences and backspaces are ASCII in
// both, fetched byte by byte through the scanner, so one cut by a page
// edge reads as it does inside a page.
#pragma once

#include <cstdint>

#include "browser/charset.h"
#include "browser/scanner.h"
#include "browser/sgr.h"
#include "browser/utf8_text.h"

namespace fvx {

inline constexpr std::uint8_t kEscape = 0x1B;
inline constexpr std::uint8_t kBackspace = 0x08;

// The longest OSC, DCS, SOS, PM or APC string read as one sequence.
inline constexpr int kMaxString = 4096;
// The longest CSI sequence read as one (parameters and intermediates).
inline constexpr int kMaxControl = 256;

// One character as shown: its kind and value as TextChar has them (kEnd at
// the line's end, nothing consumed), and the overstrike it carries.
struct ShownChar {
  TextChar text;
  bool bold = false;       // struck over by itself
  bool underline = false;  // struck over with an underscore
  FilePos start = 0;       // the position of its first byte, after the sequences
};

// The shown character at the scan position; the sequences before it are
// read into `sgr`, and the scan moves past it and its overstrike.
ShownChar ReadShownChar(Scanner& scan, Charset charset, SgrState& sgr);

// The screen columns of a shown character at `column` (from 0).
int ShownColumns(const ShownChar& c, int column, bool expand_tabs);

// The display width of the line of program output from the scan position,
// in screen columns (as Utf8LineWidth: a line wider than `limit` gives a
// width above it and leaves the scan where the walk stopped).
int ProgramLineWidth(Scanner& scan, Charset charset, bool expand_tabs, int limit);

// The columns of the shown characters that begin before `to`, from the
// line's start at the scan position, at most `cap`. The bytes of a
// sequence take none, so a `to` inside or just after one counts what comes
// before the sequence.
int ProgramColumnsTo(Scanner& scan, FilePos to, Charset charset, bool expand_tabs, int cap);

}  // namespace fvx
