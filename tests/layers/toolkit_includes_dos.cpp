// Compiled with the include roots the toolkit library sees: the DOS layer,
// which the toolkit links, is among them, so this file builds.
#include "dos/dos.h"
#include "toolkit/window.h"
