// FVX_HEAP parsed without overflow, and a report's notes.
#include "dos/setting_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>


namespace fvx {
namespace {

// Runs ParseHeapSetting over a table of texts and compares both of its answers, the byte count and
// the too-large flag, then checks a report that holds one note. The two answers together tell
// three outcomes apart: a count, a number too large for 64 signed bits, and text that is no
// positive size.
struct HeapCase {
  const char* text;
  std::optional<std::int64_t> bytes;
  bool too_large;
};

TEST(SettingReport, HeapSizesParseWithoutOverflow) {
  // At the edge, 8796093022207M is 1048575 bytes below the largest value, while one megabyte more
  // is exactly 2^63, one past it.
  const HeapCase cases[] = {
      {"655360", 655360, false},
      {"640K", 655360, false},
      {"640k", 655360, false},
      {"2M", 2097152, false},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), false},
      {"9223372036854775808", std::nullopt, true},     // one past the largest
      {"8796093022207M", 9223372036853727232, false},  // the most megabytes that fit
      {"8796093022208M", std::nullopt, true},          // scaled past the largest
      {"99999999999999M", std::nullopt, true},
      {"99999999999999999999999", std::nullopt, true},
      {"0", std::nullopt, false},
      {"0K", std::nullopt, false},
      {"", std::nullopt, false},
      {"K", std::nullopt, false},
      {"-5", std::nullopt, false},
      {"+5", std::nullopt, false},
      {" 5", std::nullopt, false},
      {"5G", std::nullopt, false},
      {"5KK", std::nullopt, false},
      {"0x10", std::nullopt, false},
  };
  for (const HeapCase& c : cases) {
    // Starts as the opposite of what is expected, so a parser that leaves the flag unwritten fails
    // the case.
    bool too_large = !c.too_large;
    EXPECT_EQ(ParseHeapSetting(c.text, &too_large), c.bytes) << '"' << c.text << '"';
    EXPECT_EQ(too_large, c.too_large) << '"' << c.text << '"';
  }
}

TEST(SettingReport, ANoteIsToldWithoutRefusing) {
  SettingReport report;
  report.Note("fvx: a drive is left out");
  EXPECT_FALSE(report.Refused());
  EXPECT_EQ(report.Lines(), std::vector<std::string>{"fvx: a drive is left out"});
}

}  // namespace
}  // namespace fvx
