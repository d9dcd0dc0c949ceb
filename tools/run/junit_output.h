#pragma once
// The run as a CI server reads it: JUnit XML, one testsuite for the run and one testcase per
// list line, with a failure for a line whose answers were not met and an error for a line the
// run could not finish.
#include <string>

#include "run_options.h"
#include "run_outcome.h"

namespace vor::run {

std::string JunitText(const RunOptions& options, const RunOutcome& outcome);

}  // namespace vor::run
