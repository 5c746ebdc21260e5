// The help text linked into the program: what the F1 window shows.
#pragma once

#include <vector>

#include "toolkit/help_window.h"

namespace fvx::shell {

// The topics, the first being the one F1 shows. Lines fit the help
// window's 73 columns.
const std::vector<HelpTopic>& HelpTopics();

}  // namespace fvx::shell
