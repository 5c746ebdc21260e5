// Reading the answer to "Line number: ".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fvx {

// A signed 64-bit integer as "Line number: " takes it: leading blanks, an
// optional sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after them. Nothing when the text does not read or does not fit;
// sixteen hexadecimal digits are the number's two's-complement bits, so
// they may give a negative number.
std::optional<std::int64_t> ReadInteger(std::string_view text);

}  // namespace fvx
