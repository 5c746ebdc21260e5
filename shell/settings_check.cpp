// The start-up's check of the settings; see settings_check.h.
#include "shell/settings_check.h"

#include <cstdlib>
#include <string>

#include "dos/dos.h"

namespace fvx::shell {

namespace {

// Reads FVX_BANNER anew on each call and folds its case, so the start-up check and BannerSettingOn
// judge the same form.
std::string BannerValue() {
  const char* value = std::getenv("FVX_BANNER");
  return value != nullptr ? UpcaseString(value) : std::string();
}

void CheckShellSettings(SettingReport& report) {
  const std::string banner = BannerValue();
  if (!banner.empty() && banner != "ON" && banner != "OFF") {
    // A non-empty banner means the variable is set, so this getenv is not null; it reports the
    // value as typed.
    report.Refuse("FVX_BANNER", std::getenv("FVX_BANNER"), "give on or off");
  }
}

}  // namespace

SettingReport CheckSettings() {
  SettingReport report;
  CheckDosSettings(report);
  CheckShellSettings(report);
  return report;
}

bool BannerSettingOn() { return BannerValue() != "OFF"; }

}  // namespace fvx::shell
