#pragma once
// The judged answers as the page and the JSON show them.
#include <string>

#include "expected_judgement.h"
#include "report_output.h"

namespace vor::report {

struct ExpectedTexts {
  std::string verdict;  // the verdict's line when answers were not met, else empty
  std::string row;      // the verdict block's row
  std::string section;  // the page's list of what was not met and the counts per line
};

// list_path: UTF-8; csv_link: the CSV as the page links it, or empty.
ExpectedTexts ExpectedAnswerTexts(const ExpectedSummary& s, const std::string& list_path,
                                  const std::string& csv_link);
// The JSON object of it all, every answer not met, piece by piece.
void WriteExpectedJson(const ExpectedSummary& s, const std::string& list_path, const JsonPut& put);

}  // namespace vor::report
