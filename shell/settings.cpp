// Reading and checking the environment settings (settings.h).
#include "shell/settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace fvx::shell {

namespace {

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// A setting that is one of a few words: unset or empty keeps `field`; a
// value `read` does not know is told on `errors`, and false.
template <typename Choice>
bool ReadChoice(const char* name, std::optional<Choice> (*read)(std::string_view),
                const char* allowed, Choice& field, std::ostream& errors) {
  const std::optional<std::string> value = Variable(name);
  if (!value) return true;
  const std::optional<Choice> choice = read(*value);
  if (!choice) {
    errors << "fvx: " << name << " is \"" << *value << "\"; it must be " << allowed << "\n";
    return false;
  }
  field = *choice;
  return true;
}

}  // namespace

std::optional<Settings> ReadSettings(std::ostream& errors) {
  Settings settings;
  if (!ReadChoice("FVX_LINE_ENDS", ReadLineEndChoice, "dos, unix or auto", settings.line_ends,
                  errors) ||
      !ReadChoice("FVX_CHARSET", ReadCharsetChoice, "cp437, utf-8 or auto", settings.charset,
                  errors)) {
    return std::nullopt;
  }
  return settings;
}

bool LocaleIsUtf8() {
  // A locale object of its own, so the process's locale stays as it is
  // until the terminal takes it.
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

CharsetChoice CharsetChoiceInLocale(CharsetChoice choice, bool utf8_locale) {
  return choice == CharsetChoice::kAuto && utf8_locale ? CharsetChoice::kAutoUtf8Locale : choice;
}

}  // namespace fvx::shell
