#pragma once
// The run as a CI server reads it: JUnit XML, one testsuite for the run and one testcase per
// list line, with a failure for a line whose answers were not met and an error for a line the
// run could not finish.
#include <optional>
#include <string>

#include "run_options.h"
#include "run_outcome.h"

namespace vor::run {

// Whether this build writes JUnit files, and what it says when it does not.
bool JunitAvailable();
constexpr const char* kJunitUnavailableText = "--junit はこのビルドでは使えません (pugixml なしでビルドされました)";
// The file's text, or nothing and why not in `reason`.
std::optional<std::string> JunitText(const RunOptions& options, const RunOutcome& outcome,
                                     std::string& reason);

}  // namespace vor::run
