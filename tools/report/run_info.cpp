/*
 * Fills a RunInfo in steps, each adding its own part: names, sizes and start first, then what is
 * said of judged answers and of response times. RunInfoOf makes the object that the other two
 * functions add to. The texts are made at once and moved in, while the JSON is left as a callable
 * that reads the summaries when it is called.
 */
#include "run_info.h"

#include <cstdio>

#include "expected_output.h"
#include "files.h"
#include "response_output.h"

namespace vor::report {

RunInfo RunInfoOf(const LogNames& names, const PairFigures& pair) {
  RunInfo info;
  info.raw_path = names.raw;
  info.bin_path = names.bin;
  info.header = HeaderText(pair.header);
  if (const auto stamp = StampOfName(names.raw)) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp->year, stamp->month,
                  stamp->day, stamp->hour, stamp->minute, stamp->second);
    info.start = text;
    // Seconds since midnight: 01:02:03 gives 3600 + 120 + 3 = 3723.
    info.day_start_s = stamp->hour * 3600.0 + stamp->minute * 60.0 + stamp->second;
  }
  info.raw_bytes = pair.raw_bytes;
  info.bin_bytes = pair.bin_bytes;
  return info;
}

void AddExpectedAnswers(RunInfo& info, const ExpectedSummary& judged, const std::string& list_path) {
  ExpectedTexts texts = ExpectedAnswerTexts(judged, list_path, info.csv_link);
  info.expected_verdict = std::move(texts.verdict);
  info.expected_row = std::move(texts.row);
  info.expected_section = std::move(texts.section);
  // Holds judged by reference but its own copy of the path, since the call comes after this
  // function has returned.
  info.expected_json = [&judged, list_path](const JsonPut& put) { WriteExpectedJson(judged, list_path, put); };
}

void AddResponseTimes(RunInfo& info, const ResponseSummary* responses, const std::string& exchange_path,
                      const ExpectedList* list) {
  if (responses == nullptr) {
    info.response_row = NoResponseTimesRow();
    return;
  }
  ResponseTexts texts = ResponseTimeTexts(*responses, exchange_path, list);
  info.response_row = std::move(texts.row);
  info.response_warning = std::move(texts.warning);
  info.response_section = std::move(texts.section);
  info.exchange_findings = responses->Findings();
  info.response_json = [responses, exchange_path](const JsonPut& put, bool lists) {
    WriteResponseJson(*responses, exchange_path, lists, put);
  };
}

}  // namespace vor::report
