// Compiled with the include roots the file-selection library sees: the
// shell's own headers are not among them, so this file must fail to build.
#include "shell/shell.h"
