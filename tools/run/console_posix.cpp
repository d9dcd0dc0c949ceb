/*
 * Tells whether standard error is a terminal; nothing is set up.
 */
#include <unistd.h>

#include "console.h"

namespace vor::run {

bool PrepareTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace vor::run
