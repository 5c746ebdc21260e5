// Compiled with the include roots the file-selection library sees: the
// interface the shell offers it lies below it, so this file builds.
#include "services/shell_services.h"
