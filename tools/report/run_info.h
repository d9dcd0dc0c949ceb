#pragma once
// What the page and the JSON say of a log pair besides its figures, as every reader of a run's
// logs fills it: the report and the runner.
#include <string>

#include "exchange_join.h"
#include "expected_judgement.h"
#include "log_pair.h"
#include "pair_parser.h"
#include "report_output.h"

namespace vor::report {

// The files, their header and sizes, and the start from the RAW log's name.
RunInfo RunInfoOf(const LogNames& names, const PairFigures& pair);
// The judged answers' texts and JSON; `judged` outlives `info`. list_path: UTF-8.
void AddExpectedAnswers(RunInfo& info, const ExpectedSummary& judged, const std::string& list_path);
// The response times from the exchange log, or without one (null) the row that says they need
// it; `responses` and `list` outlive `info`. exchange_path: UTF-8.
void AddResponseTimes(RunInfo& info, const ResponseSummary* responses, const std::string& exchange_path,
                      const ExpectedList* list);

}  // namespace vor::report
