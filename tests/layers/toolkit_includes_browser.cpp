// Compiled with the include roots the toolkit library sees: the Browser's
// header is not among them, so this file must fail to build.
#include "browser/browser.h"
