// The settings the program reads from its environment, checked once at
// start-up before the terminal is taken.
//
// A value that cannot be used is told in one line on standard error that
// names the setting, and the program ends there (with status 0, as every
// end of the program does) rather than run with something the user did not
// ask for. An unset or empty variable means the default. Each setting is
// one field here and one reader in settings.cpp; the objects that use a
// setting get it from the shell when they are built.
#pragma once

#include <optional>
#include <ostream>

#include "browser/line_ends.h"
#include "browser/charset.h"
#include "browser/program_output.h"

namespace fvx::shell {

struct Settings {
  // FVX_LINE_ENDS: dos, unix or auto (each file's own, the default).
  LineEndChoice line_ends = LineEndChoice::kAuto;
  // FVX_CHARSET: cp437, utf-8 or auto (each file's own, the default).
  CharsetChoice charset = CharsetChoice::kAuto;
  // FVX_PROGRAM_OUTPUT: on, off or auto (standard input that shows
  // colour sequences or overstrike, the default).
  ProgramOutputChoice program_output = ProgramOutputChoice::kAuto;
};

// The settings from the environment; nothing, after writing the one line
// to `errors`, when a value cannot be used.
std::optional<Settings> ReadSettings(std::ostream& errors);

}  // namespace fvx::shell
