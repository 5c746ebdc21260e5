// Every status code the program reports, with its name and its message, in
// one table.
//
// A status is class * 10000 + detail. Below 10000 it is a plain code (DOS
// error numbers among them) and stays after the report; from 10000 to
// below 40000 it is cleared once the error handler has shown it. The
// classes that carry a DOS error number are built by the functions below.
#pragma once

#include <array>
#include <string_view>

#include "dos/dos_types.h"
#include "toolkit/types.h"

namespace fvx {

namespace status {
inline constexpr StatusCode kNoMemory = 8;                 // insufficient memory
inline constexpr StatusCode kFileEmpty = 1000;             // OpenFile
inline constexpr StatusCode kListTooSmall = 8501;          // a directory list below 10 entries
inline constexpr StatusCode kFileNotFound = 10002;         // OpenOtherFile
inline constexpr StatusCode kInvalidDrive = 20015;         // RefreshTree: the drive is not valid
inline constexpr StatusCode kKeyClash = 12050;             // AddKeyBinding: a prefix clash
inline constexpr StatusCode kKeyTableFull = 12051;         // AddKeyBinding: no room
inline constexpr StatusCode kCannotWriteToScreen = 17101;  // WriteBlock to CON
inline constexpr StatusCode kTooManyFiles = 22200;         // a directory list is full
inline constexpr StatusCode kSearchNotFound = 27100;       // Search
inline constexpr StatusCode kInvalidNumber = 27102;        // AskLineNumber
inline constexpr StatusCode kUnknownOption = 27103;        // Search: a letter at "Options: "
inline constexpr StatusCode kFileChanged = 27104;          // the viewed file's size changed
inline constexpr StatusCode kBadPattern = 27105;           // Search: R, a pattern that fails to compile
inline constexpr StatusCode kPatternTooComplex = 27106;    // Search: R, a match past the limits
inline constexpr StatusCode kNoItems = 28200;              // a pick list run empty

// A DOS error of a file operation, reported and cleared (WriteBlock).
constexpr StatusCode FileError(DosError error) { return static_cast<StatusCode>(10000 + error); }
// A DOS error of a directory read, reported and cleared (the directory list).
constexpr StatusCode DirectoryError(DosError error) {
  return static_cast<StatusCode>(20000 + error);
}
// Statuses from 10000 to below 40000 are cleared after their report.
constexpr bool ClearedAfterReport(StatusCode code) { return code >= 10000 && code < 40000; }
}  // namespace status

struct StatusInfo {
  StatusCode code;
  std::string_view name;
  std::string_view message;  // what the reporter passes; empty for none
};

inline constexpr std::array<StatusInfo, 16> kStatusTable = {{
    {status::kNoMemory, "NoMemory", "Insufficient memory"},
    {status::kFileEmpty, "FileEmpty", "File is empty"},
    {status::kListTooSmall, "ListTooSmall", ""},
    {status::kFileNotFound, "FileNotFound", "File not found"},
    {status::kInvalidDrive, "InvalidDrive", "Invalid drive"},
    {status::kKeyClash, "KeyClash", "Key sequence clashes with another binding"},
    {status::kKeyTableFull, "KeyTableFull", "Key table is full"},
    {status::kCannotWriteToScreen, "CannotWriteToScreen", "Cannot write file to screen"},
    {status::kTooManyFiles, "TooManyFiles", "Too many files"},
    {status::kSearchNotFound, "SearchNotFound", "Search string not found"},
    {status::kInvalidNumber, "InvalidNumber", "Invalid number"},
    {status::kUnknownOption, "UnknownOption", ""},
    {status::kFileChanged, "FileChanged", ""},  // the message tells the new size
    {status::kBadPattern, "BadPattern", ""},
    {status::kPatternTooComplex, "PatternTooComplex", "Pattern too complex"},
    {status::kNoItems, "NoItems", "No items to pick"},
}};

// The table's message for a code; empty when it has none.
constexpr std::string_view StatusMessage(StatusCode code) {
  for (const StatusInfo& info : kStatusTable) {
    if (info.code == code) return info.message;
  }
  return {};
}

}  // namespace fvx
