#pragma once
// The response times as the page and the JSON show them.
#include <string>

#include "exchange_join.h"
#include "report_output.h"
#include "tx/expected_answers.h"

namespace vor::report {

struct ResponseTexts {
  std::string row;      // the verdict block's row
  std::string warning;  // under the verdict block's table, or empty
  std::string section;  // the histogram, the per-line table and the exchange log's findings
};

// exchange_path: UTF-8; list: the command list of --expect, for its lines' numbers, or null.
ResponseTexts ResponseTimeTexts(const ResponseSummary& s, const std::string& exchange_path,
                                const ExpectedList* list);
// Nanoseconds as milliseconds with only the digits a step of step_ns gives, rounded to them.
std::string ResponseMsText(std::uint64_t ns, std::uint64_t step_ns);
// The row of a run without an exchange log.
std::string NoResponseTimesRow();
// The JSON object; the lines per list line and the findings' offsets when `lists`.
void WriteResponseJson(const ResponseSummary& s, const std::string& exchange_path, bool lists,
                       const JsonPut& put);

}  // namespace vor::report
