// Search is not built yet: the command does nothing.
#include "browser/browser_state.h"

namespace fvx {

void Browser::Search(bool) {}

}  // namespace fvx
