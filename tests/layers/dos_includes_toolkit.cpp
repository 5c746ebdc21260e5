// Compiled with the include root the DOS library sees: the toolkit's
// headers are not among them, so this file must fail to build.
#include "toolkit/screen.h"
