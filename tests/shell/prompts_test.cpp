// Hexadecimal bytes from the "Hex bytes: " answer.
#include "shell/prompts.h"

#include <gtest/gtest.h>

#include <string>

namespace fvx::shell {
namespace {

struct HexCase {
  std::string input;
  std::string expected;
};

TEST(HexTextToBytes, Table) {
  using namespace std::string_literals;
  const HexCase cases[] = {
      {"0D 0A", "\x0D\x0A"s},
      {"41", "A"s},
      {"414243", "A"s},                 // pairs without blanks: the first only
      {"4G 41", "\x00" "A"s},           // an invalid pair gives 0
      {"   ", ""s},                     // only blanks
      {"", ""s},
      {"  ff 7e  ", "\xFF~"s},          // blanks around, lower-case digits
      {"0D A", "\x0D"s},                // a last group of one character ends it
      {"1 41", "\x00" "A"s},            // a digit and a blank is not a pair
      {"0D  0A", "\x0D\x00\x0A"s},      // two blanks: the second starts a group
      {"123 456", "\x12\x45"s},         // the rest of a group is skipped
  };
  for (const HexCase& c : cases) {
    std::string text = c.input;
    HexTextToBytes(text);
    EXPECT_EQ(text, c.expected) << "input \"" << c.input << "\"";
  }
}

}  // namespace
}  // namespace fvx::shell
