// The start-up's check of the settings: FVX_BANNER's values, and a refusal
// from any layer refusing the start.
#include "shell/settings_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scoped_env.h"

namespace fvx::shell {
namespace {

TEST(SettingsCheck, BannerIsOnOrOff) {
  struct Case {
    std::optional<std::string> value;
    bool banner;
    bool refused;
  };
  // Unset and empty both mean on, and "off" is matched in either case. A refused value such as
  // "maybe" still reads as on, so the refusal shows only in the report.
  const Case cases[] = {
      {std::nullopt, true, false}, {"", true, false},     {"on", true, false},
      {"off", false, false},       {"Off", false, false}, {"maybe", true, true},
  };
  // An FVX_HEAP from the tester's own environment could add a line or a refusal to the report, so
  // it is cleared for every case.
  test::ScopedEnv heap("FVX_HEAP", std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    test::ScopedEnv banner("FVX_BANNER", c.value);
    EXPECT_EQ(BannerSettingOn(), c.banner);
    const SettingReport report = CheckSettings();
    EXPECT_EQ(report.Refused(), c.refused);
    if (c.refused) {
      EXPECT_EQ(report.Lines(),
                std::vector<std::string>{"fvx: FVX_BANNER=maybe cannot be used: give on or off"});
    }
  }
}

TEST(SettingsCheck, EveryLayersLinesAreCollected) {
  test::ScopedEnv banner("FVX_BANNER", "sometimes");
  // Both settings are bad at once: the first refusal must not hide the second.
  test::ScopedEnv heap("FVX_HEAP", "99999999999999M");
  const SettingReport report = CheckSettings();
  EXPECT_TRUE(report.Refused());
  // Asserted, since the next two checks index both lines. The heap's line comes first although the
  // banner was set first.
  ASSERT_EQ(report.Lines().size(), 2u);
  EXPECT_TRUE(report.Lines()[0].starts_with("fvx: FVX_HEAP=")) << report.Lines()[0];
  EXPECT_TRUE(report.Lines()[1].starts_with("fvx: FVX_BANNER=")) << report.Lines()[1];
}

}  // namespace
}  // namespace fvx::shell
