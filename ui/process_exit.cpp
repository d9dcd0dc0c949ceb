/*
 * Flushes stdio explicitly, because _Exit need not do so itself.
 */
#include "ui/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace vor {

void ExitProcessNow(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace vor
