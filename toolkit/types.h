// Basic types shared by every layer of the viewer.
//
// The viewer counts the way the PC did: screen rows and columns from 1, line
// numbers from 1; file positions are signed 64-bit byte offsets, so a file
// of any size the host can read is viewed whole. The
// aliases below keep those apart in signatures; they are plain integers, so
// arithmetic stays as the algorithms write it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "dos/dos_types.h"

namespace fvx {

using FilePos = std::int64_t;        // byte offset in a file; -1 = none
// A text line or hex row, from 1. A file has fewer lines than bytes, so
// the numbers never wrap.
using LineNumber = std::int64_t;
using ScreenRow = int;               // 1-based screen row
using ScreenCol = int;               // 1-based screen column
using KeyCode = std::uint16_t;       // PC BIOS key word: scan << 8 | char
using CommandCode = std::uint8_t;    // what a command processor gives
using StatusCode = std::uint16_t;    // class * 10000 + detail; 0 = none
using Attr = std::uint8_t;           // DOS text attribute
using Milliseconds = std::chrono::milliseconds;

// Two attributes for one role: the colour display's and the monochrome's.
struct ColorPair {
  Attr color = 0x07;
  Attr mono = 0x07;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

// A colour set: 31 pairs in the order of the roles in color_roles.h.
inline constexpr int kColorSetSize = 31;
using ColorSet = std::array<ColorPair, kColorSetSize>;

// Frame characters in the order top-left, bottom-left, top-right,
// bottom-right, top edge, bottom edge, left edge, right edge (code page 437).
using FrameChars = std::array<std::uint8_t, 8>;
inline constexpr FrameChars kSingleLineFrame = {0xDA, 0xC0, 0xBF, 0xD9,
                                                0xC4, 0xC4, 0xB3, 0xB3};

// A rectangle of screen cells, inclusive, 1-based.
struct Rect {
  ScreenCol x1 = 1;
  ScreenRow y1 = 1;
  ScreenCol x2 = 1;
  ScreenRow y2 = 1;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Contains(ScreenRow row, ScreenCol col) const {
    return row >= y1 && row <= y2 && col >= x1 && col <= x2;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The DOS programs held their strings length-prefixed with a fixed capacity;
// assigning a longer text cut it. Cut() is that assignment.
inline std::string Cut(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// A path field holds up to 255 characters (the DOS PathName held 79, too few
// for the deep trees of a Linux host); prompts edit it in a field of the
// row's width that scrolls sideways.
inline constexpr std::size_t kPathNameMax = 255;

// Key words that several layers name.
namespace keys {
inline constexpr KeyCode kEsc = 0x011B;
inline constexpr KeyCode kEnter = 0x1C0D;
inline constexpr KeyCode kCtrlEnter = 0x1C0A;
inline constexpr KeyCode kBackspace = 0x0E08;
inline constexpr KeyCode kTab = 0x0F09;
inline constexpr KeyCode kSpace = 0x3920;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kPgUp = 0x4900;
inline constexpr KeyCode kPgDn = 0x5100;
inline constexpr KeyCode kIns = 0x5200;
inline constexpr KeyCode kDel = 0x5300;
inline constexpr KeyCode kCtrlLeft = 0x7300;
inline constexpr KeyCode kCtrlRight = 0x7400;
inline constexpr KeyCode kCtrlPgUp = 0x8400;
inline constexpr KeyCode kCtrlPgDn = 0x7600;
inline constexpr KeyCode kCtrlHome = 0x7700;
inline constexpr KeyCode kCtrlEnd = 0x7500;
inline constexpr KeyCode kKeypadStar = 0x372A;
inline constexpr KeyCode kCtrlBreak = 0x0000;  // as the BIOS gave it
inline constexpr KeyCode kMouseLeft = 0xEF00;
inline constexpr KeyCode kMouseRight = 0xEE00;
inline constexpr KeyCode kMouseBoth = 0xED00;
// The PC mouse had no wheel; its notches arrive as two more pseudo keys.
inline constexpr KeyCode kWheelUp = 0xEC00;     // away from the user
inline constexpr KeyCode kWheelDown = 0xEB00;   // towards the user
// A typed character that code page 437 lacks (KeyPress::text holds it): a
// word no key table binds, and no character for the code that reads bytes.
inline constexpr KeyCode kTypedChar = 0xF000;
constexpr KeyCode F(int n) { return static_cast<KeyCode>((0x3A + n) << 8); }       // F1..F10
constexpr KeyCode ShiftF(int n) { return static_cast<KeyCode>((0x53 + n) << 8); }  // Shift-F1..F10
constexpr KeyCode CtrlF(int n) { return static_cast<KeyCode>((0x5D + n) << 8); }   // Ctrl-F1..F10
constexpr KeyCode AltF(int n) { return static_cast<KeyCode>((0x67 + n) << 8); }    // Alt-F1..F10
inline constexpr KeyCode kF11 = 0x8500;
inline constexpr KeyCode kF12 = 0x8600;
}  // namespace keys

}  // namespace fvx
