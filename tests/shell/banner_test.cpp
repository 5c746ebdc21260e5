// Banner unscrambling: the key index runs 1..8 and round again, and the
// stored lines come out as the readable banner.
#include "shell/banner.h"

#include <gtest/gtest.h>

#include <string>

namespace fvx::shell {
namespace {

struct UnscrambleCase {
  std::string input;
  std::string expected;
  const char* what;
};

TEST(Banner, UnscrambleRunsTheKeyRoundAgain) {
  const std::string key = "ABCDEFGH";
  // 'A' ^ 'A' = 0, ' ' ^ 'A' = 'a': a blank under a key letter gives its
  // lower-case form, which shows where in the key each character fell.
  const UnscrambleCase cases[] = {
      {"", "", "empty text"},
      {std::string(1, 'A'), std::string(1, '\0'), "first key letter"},
      {"   ", "abc", "shorter than the key"},
      {std::string(8, ' '), "abcdefgh", "exactly the key's length"},
      {std::string(11, ' '), "abcdefghabc", "the ninth character uses the first key letter"},
      {std::string(17, ' '), "abcdefghabcdefgha", "round twice"},
  };
  for (const UnscrambleCase& c : cases) {
    EXPECT_EQ(UnscrambleBanner(c.input, key), c.expected) << c.what;
  }
}

TEST(Banner, StoredLinesUnscrambleToTheBanner) {
  ASSERT_EQ(BannerKey.size(), kBannerKeyLength);
  const std::string line1 = UnscrambleBanner(StartupBanner[0], BannerKey);
  const std::string line2 = UnscrambleBanner(StartupBanner[1], BannerKey);
  EXPECT_EQ(line1, "FVX  -  a text-mode file viewer for the terminal");
  EXPECT_EQ(line2, "Press any key to begin.  Then F1 lists the keys, F10 quits.");
  // Stored scrambled: the plain text does not stand in the program.
  EXPECT_EQ(std::string(StartupBanner[0]).find("FVX"), std::string::npos);
}

}  // namespace
}  // namespace fvx::shell
