// The one place where the program's settings are checked at start-up,
// before the terminal is taken: every layer's check runs here, in turn, and
// adds its lines to one SettingReport (dos/setting_report.h). main prints
// the lines on standard error and does not start when one refuses. A new
// setting gets its check in its own layer and a call below.
#pragma once

#include "dos/setting_report.h"

namespace fvx::shell {

SettingReport CheckSettings();

// FVX_BANNER: "off" (any case) starts without the banner; unset, empty or
// "on" with it.
bool BannerSettingOn();

}  // namespace fvx::shell
