// Reading and checking the environment settings (settings.h).
#include "shell/settings.h"

#include <cstdlib>
#include <string>

namespace fvx::shell {

namespace {

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<Settings> ReadSettings(std::ostream& errors) {
  Settings settings;
  if (const std::optional<std::string> value = Variable("FVX_LINE_ENDS")) {
    const std::optional<LineEndChoice> choice = ReadLineEndChoice(*value);
    if (!choice) {
      errors << "fvx: FVX_LINE_ENDS is \"" << *value << "\"; it must be dos, unix or auto\n";
      return std::nullopt;
    }
    settings.line_ends = *choice;
  }
  return settings;
}

}  // namespace fvx::shell
