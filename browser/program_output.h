// Whether a file is shown as program output: its colour sequences and
// overstrike drawn as attributes (program_text.h) instead of as bytes.
//
// Each open file has the setting, chosen when it is opened
// (ChooseProgramOutput): on for standard input when its first page holds
// an SGR sequence or an overstrike, off for any file named, unless a fixed
// choice is set (FVX_PROGRAM_OUTPUT). The user switches it per file. Only
// text display differs: hex display, line ends, markers, blocks, search and
// what is written to disk work on the bytes, as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fvx {

// How OpenFile picks a file's setting.
enum class ProgramOutputChoice : std::uint8_t { kAuto, kOn, kOff };

// Whether `bytes` hold an SGR sequence (ESC [, parameters, m) or an
// overstrike (a character, a backspace and another one).
bool HasProgramFormatting(const std::uint8_t* bytes, std::size_t count);

// The setting for a file whose first page (or all of it, when shorter) is
// `bytes`; `standard_input` when the file is the copy of standard input.
bool ChooseProgramOutput(ProgramOutputChoice choice, bool standard_input, const std::uint8_t* bytes,
                         std::size_t count);

// "on", "off" or "auto", in any case; nothing for any other text.
std::optional<ProgramOutputChoice> ReadProgramOutputChoice(std::string_view text);

}  // namespace fvx
