// Hexadecimal bytes from the "Hex bytes: " answer.
#include "shell/prompts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fvx::shell {
namespace {

struct HexCase {
  std::string input;
  std::optional<std::string> expected;   // nothing: refused, the text unchanged
};

TEST(HexTextToBytes, Table) {
  using namespace std::string_literals;
  const HexCase cases[] = {
      {"0D 0A", "\x0D\x0A"s},
      {"41", "A"s},
      {"414243", "ABC"s},               // a run without blanks: pairs from the left
      {"0d0A 41", "\x0D\x0A" "A"s},
      {"   ", ""s},                     // only blanks
      {"", ""s},
      {"  ff 7e  ", "\xFF~"s},          // blanks around, lower-case digits
      {"0D A", "\x0D\x0A"s},            // a digit alone is a byte of its own
      {"1 41", "\x01" "A"s},
      {"0D  0A", "\x0D\x0A"s},          // blanks only separate
      {"123 456", "\x12\x03\x45\x06"s},  // an odd run's last digit stands alone
      {"4G 41", std::nullopt},          // not a hex digit
      {"zz", std::nullopt},
      {"0x41", std::nullopt},
      {"41,42", std::nullopt},
      {"41\t42", std::nullopt},         // only a blank separates
  };
  for (const HexCase& c : cases) {
    std::string text = c.input;
    EXPECT_EQ(HexTextToBytes(text), c.expected.has_value()) << "input \"" << c.input << "\"";
    EXPECT_EQ(text, c.expected.value_or(c.input)) << "input \"" << c.input << "\"";
  }
}

}  // namespace
}  // namespace fvx::shell
