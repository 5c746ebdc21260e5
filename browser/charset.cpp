// Choosing a file's character set: see charset.h.
#include "browser/charset.h"

#include <string>

#include "dos/dos.h"
#include "toolkit/utf8.h"

namespace fvx {

// Turns a setting's text into a choice, and a choice into the set; a fixed choice never looks at
// the bytes, so they may be null.
Charset ChooseCharset(CharsetChoice choice, const std::uint8_t* bytes, std::size_t count,
                      bool more_follow) {
  switch (choice) {
    case CharsetChoice::kCp437: return Charset::kCp437;
    case CharsetChoice::kUtf8: return Charset::kUtf8;
    // Null bytes give code page 437 here too; testing them first keeps a null pointer from the
    // check.
    case CharsetChoice::kAutoUtf8Locale:
      return bytes != nullptr && ValidUtf8(bytes, count, more_follow) ? Charset::kUtf8
                                                                      : Charset::kCp437;
    // Leaves the switch for the last return, which a value outside the enum would reach too.
    case CharsetChoice::kAuto: break;
  }
  return bytes != nullptr && LooksLikeUtf8(bytes, count, more_follow) ? Charset::kUtf8
                                                                      : Charset::kCp437;
}

// No text gives kAutoUtf8Locale: a caller wanting the locale's rule must choose it itself.
std::optional<CharsetChoice> ReadCharsetChoice(std::string_view text) {
  if (SameWordIgnoringCase(text, "auto")) return CharsetChoice::kAuto;
  if (SameWordIgnoringCase(text, "cp437")) return CharsetChoice::kCp437;
  if (SameWordIgnoringCase(text, "utf-8") || SameWordIgnoringCase(text, "utf8")) {
    return CharsetChoice::kUtf8;
  }
  return std::nullopt;
}

}  // namespace fvx
