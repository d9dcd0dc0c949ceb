/*
 * Answers false outright, as a POSIX build does not run under Wine.
 */
#include "support/os_expectations.h"

namespace vor::test {

bool RunsUnderWine() { return false; }

}  // namespace vor::test
