// Choosing whether a file is shown as program output: see program_output.h.
#include "browser/program_output.h"

#include "browser/program_text.h"
#include "dos/dos.h"

namespace fvx {

bool HasProgramFormatting(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == kBackspace) {
      // Both neighbours must be 0x20 or above, so a backspace that is the first or last byte given
      // does not count.
      if (i > 0 && i + 1 < count && bytes[i - 1] >= 0x20 && bytes[i + 1] >= 0x20) return true;
    } else if (bytes[i] == kEscape && i + 1 < count && bytes[i + 1] == '[') {
      // Parameters may be absent: ESC [ m counts, while ESC [ 2 J stops at the J and does not. A
      // sequence cut off by the end of the bytes does not count either.
      std::size_t j = i + 2;
      while (j < count &&
             ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == ':')) {
        ++j;
      }
      if (j < count && bytes[j] == 'm') return true;
    }
  }
  return false;
}

bool ChooseProgramOutput(ProgramOutputChoice choice, bool standard_input, const std::uint8_t* bytes,
                         std::size_t count) {
  switch (choice) {
    case ProgramOutputChoice::kOn:
      return true;
    case ProgramOutputChoice::kOff:
      return false;
    case ProgramOutputChoice::kAuto:
      break;
  }
  // A named file is settled by the first test without a look at its bytes, and null bytes give
  // false before they could be read.
  return standard_input && bytes != nullptr && HasProgramFormatting(bytes, count);
}

std::optional<ProgramOutputChoice> ReadProgramOutputChoice(std::string_view text) {
  if (SameWordIgnoringCase(text, "auto")) return ProgramOutputChoice::kAuto;
  if (SameWordIgnoringCase(text, "on")) return ProgramOutputChoice::kOn;
  if (SameWordIgnoringCase(text, "off")) return ProgramOutputChoice::kOff;
  return std::nullopt;
}

}  // namespace fvx
