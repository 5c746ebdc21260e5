// The table of environment settings (settings.h).
#include "shell/settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "dos/dos.h"

namespace fvx::shell {

namespace {

// How one setting takes a non-empty value: it stores what the value asks
// for and gives "", or gives the reason the value cannot be used.
using Take = std::function<std::string(std::string_view value, Settings& settings)>;

struct SettingRow {
  const char* name;
  Take take;
};

// A setting that is one of a few words, read by `read` (case-blind).
template <typename Choice>
Take Word(std::optional<Choice> (*read)(std::string_view), Choice Settings::*field, const char* words) {
  return [read, field, words](std::string_view value, Settings& settings) -> std::string {
    const std::optional<Choice> choice = read(value);
    if (!choice) return std::string("give ") + words;
    settings.*field = *choice;
    return "";
  };
}

std::optional<bool> ReadOnOff(std::string_view text) {
  const std::string word = UpcaseString(std::string(text));
  if (word == "ON") return true;
  if (word == "OFF") return false;
  return std::nullopt;
}

std::string TakeHeap(std::string_view value, Settings&) {
  bool too_large = false;
  if (ParseHeapSetting(value, &too_large)) return "";
  return too_large ? "the number is too large"
                   : "give a number of bytes above 0, or of kilobytes or megabytes with K or M (640K)";
}

// Any value is taken: the drive table's entries that cannot be used are
// left out one by one when the DOS session starts (each told then), and
// the printer is whatever file or device is named.
std::string TakeAny(std::string_view, Settings&) { return ""; }

const std::vector<SettingRow>& Table() {
  static const std::vector<SettingRow> rows = {
      {"FVX_DRIVES", TakeAny},
      {"FVX_HEAP", TakeHeap},
      {"FVX_PRINTER", TakeAny},
      {"FVX_BANNER", Word(ReadOnOff, &Settings::banner, "on or off")},
      {"FVX_LINE_ENDS", Word(ReadLineEndChoice, &Settings::line_ends, "dos, unix or auto")},
      {"FVX_CHARSET", Word(ReadCharsetChoice, &Settings::charset, "cp437, utf-8 or auto")},
      {"FVX_PROGRAM_OUTPUT",
       Word(ReadProgramOutputChoice, &Settings::program_output, "on, off or auto")},
      {"FVX_WRAP", Word(ReadOnOff, &Settings::wrap, "on or off")},
      {"FVX_LINE_NUMBERS", Word(ReadOnOff, &Settings::line_numbers, "on or off")},
  };
  return rows;
}

}  // namespace

SettingReport ReadSettings(Settings& settings) {
  SettingReport report;
  for (const SettingRow& row : Table()) {
    const char* value = std::getenv(row.name);
    if (value == nullptr || *value == '\0') continue;
    const std::string why = row.take(value, settings);
    if (!why.empty()) report.Refuse(row.name, value, why);
  }
  return report;
}

std::vector<std::string_view> SettingNames() {
  std::vector<std::string_view> names;
  for (const SettingRow& row : Table()) names.emplace_back(row.name);
  return names;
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
