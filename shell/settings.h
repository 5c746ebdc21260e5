// The settings the program reads from its environment: every one of them
// is a row of one table (settings.cpp), read once at start-up before the
// terminal is taken.
//
// A value that cannot be used is told in one line on standard error,
// "fvx: NAME=VALUE cannot be used: REASON", and the program ends there
// (with status 0, as every end of the program does) rather than run with
// something the user did not ask for. An unset or empty variable means the
// default. A new setting is a field here and a row in the table; the
// objects that use a setting get it from the shell when they are built.
// FVX_DRIVES, FVX_HEAP and FVX_PRINTER are taken by the DOS layer when its
// session starts; their rows check them here with the DOS layer's parsers,
// so the check and the use cannot disagree.
#pragma once

#include <string_view>
#include <vector>

#include "browser/charset.h"
#include "browser/line_ends.h"
#include "browser/program_output.h"
#include "dos/setting_report.h"

namespace fvx::shell {

struct Settings {
  // FVX_LINE_ENDS: dos, unix or auto (each file's own, the default).
  LineEndChoice line_ends = LineEndChoice::kAuto;
  // FVX_CHARSET: cp437, utf-8 or auto (each file's own, the default).
  CharsetChoice charset = CharsetChoice::kAuto;
  // FVX_PROGRAM_OUTPUT: on, off or auto (standard input that shows
  // colour sequences or overstrike, the default).
  ProgramOutputChoice program_output = ProgramOutputChoice::kAuto;
  // FVX_BANNER: off starts without the banner; on (the default) with it.
  bool banner = true;
  // FVX_WRAP: on or off (the default): whether each file's lines wrap.
  bool wrap = false;
  // FVX_LINE_NUMBERS: on or off (the default): the line-number column.
  bool line_numbers = false;
};

// Reads every setting of the table into `settings`; the report holds a
// line for each value that cannot be used.
SettingReport ReadSettings(Settings& settings);

// The names of the table's settings, in its order (for the help texts'
// checks).
std::vector<std::string_view> SettingNames();

// The user's locale (LC_ALL, LC_CTYPE, LANG) reads text as UTF-8.
bool LocaleIsUtf8();

// The character-set choice files are opened with: "auto" in a UTF-8 locale
// takes every file as UTF-8 that its first page does not prove otherwise;
// a fixed choice stays.
CharsetChoice CharsetChoiceInLocale(CharsetChoice choice, bool utf8_locale);

}  // namespace fvx::shell
