// The display lines of a directory list: one fixed-width line per entry,
// built once per reading or sort and stored, so that drawing, scrolling and
// type-ahead only copy text.
//
// The full line is 38 characters:
//
//   README.TXT         512 03/07/94 02:05p
//   DOCS             <dir> 01/01/94 12:30a
//   ..               <dir>
//   C:
//
// name in 13 columns, the size or the directory text in 9, then the date and
// the time, each after one blank. A drive entry shows its letter between
// the drive markers; an entry without a date (the ".." the list adds) ends
// after the size column. Lines start with their name, which is what
// type-ahead matches and what the start-up compares command-line names with.
#pragma once

#include <cstdint>
#include <string>

#include "filesel/dir_entry.h"

namespace fvx {

// The EntryKind of a line: the pick list draws directories (drive entries
// and ".." among them) in other colours than files.
inline constexpr std::uint8_t kKindFile = 0;
inline constexpr std::uint8_t kKindDirectory = 1;

// The list's settings that lines are made from.
struct LineSettings {
  std::string dir_text;             // the size column of a directory, 9 characters
  std::string drive_prefix = "[";   // before a drive letter, up to 5
  std::string drive_suffix = ":]";  // after it, up to 5
  std::string date_picture;         // up to 13; empty: no date column
  std::string time_picture;         // up to 13; empty: no time column
};

struct ListLine {
  std::uint8_t kind = kKindFile;
  std::string text;
};

using ListLineRoutine = ListLine (*)(const LineSettings& settings, const DirEntry& entry);

// The line a list has before SetFullFormat: 13 characters of name, a
// directory's followed by "\".
ListLine NameLine(const LineSettings& settings, const DirEntry& entry);
// Name, size or directory text, date, time.
ListLine FullLine(const LineSettings& settings, const DirEntry& entry);

// The size column, right-aligned in 9 characters: bytes while they take at
// most nine digits, then KiB ("1953125K"), then MiB once the KiB would take
// nine digits. Always rounded up, so a file is never shown smaller than it
// is.
std::string SizeText(std::int64_t bytes);

inline constexpr std::size_t kNameColumn = 13;
inline constexpr std::size_t kSizeColumn = 9;

}  // namespace fvx
