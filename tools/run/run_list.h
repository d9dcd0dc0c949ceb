#pragma once
// One run: the settings, the list, the device, the connection and its end, as the window's core
// does them.
#include "run_options.h"
#include "run_outcome.h"
#include "status_line.h"

namespace vor::run {

// Fills `outcome` (its status among them). connected: whether a connection was tried, so that
// there is a run to sum up; bad input before that is told on one line.
void RunList(const RunOptions& options, StatusLine& status, RunOutcome& outcome, bool& connected);

}  // namespace vor::run
