/*
 * Writes one CSV row per command straight to the given stream, with nothing held back. The
 * constructor prints the header, and OnCommand must print the same columns in the same order,
 * leaving a field empty where a value is unknown. The join has to receive each command before this
 * sink does, because its current row is read here.
 */
#include "csv_rows.h"

#include <cinttypes>

#include "byte_text.h"
#include "response_output.h"
#include "sent_text.h"

namespace vor::report {

CsvRows::CsvRows(std::FILE* out, const ExchangeJoin* times) : out_(out), times_(times) {
  std::fputs("index,connection,time_s,clock,interval_ms,command,answer_bytes,answer,raw_offset,"
             "bin_offset", out_);
  std::fputs(times_ ? ",first_byte_ms,last_byte_ms\r\n" : "\r\n", out_);
}

void CsvRows::OnCommand(const Command& c) {
  const CommandTime t = clock_.Next(c);
  std::fprintf(out_, "%" PRIu64 ",%u,%.6f,%.*s,", c.index, c.connection, t.time_s,
               static_cast<int>(c.clock.size()), c.clock.data());
  // Without an interval the field stays empty; 12005 us prints as 12.005, the padding keeping the
  // zeros.
  if (t.interval_us) {
    std::fprintf(out_, "%" PRIu64 ".%03" PRIu64, *t.interval_us / 1000, *t.interval_us % 1000);
  }
  std::fprintf(out_, ",%s,", Hex(DecodeSentText(c.text)).c_str());
  if (c.answer) {
    // The dots mark an answer longer than its preview, while the size is that of the whole answer.
    std::fprintf(out_, "%" PRIu64 ",%s%s", c.answer->Size(), Hex(c.answer->Preview()).c_str(),
                 c.answer->Size() > c.answer->Preview().size() ? " ..." : "");
  } else {
    // This comma parts two empty fields, answer_bytes and answer, so the later columns stay in
    // place.
    std::fputc(',', out_);
  }
  std::fprintf(out_, ",%" PRIu64 ",", c.raw_offset);
  if (c.bin_offset) std::fprintf(out_, "%" PRIu64, *c.bin_offset);
  if (times_) {
    const ExchangeRow* row = times_->Current();
    // A command with no joined row, or whose row has no answer bytes, gets two empty time fields.
    if (row && row->answer_bytes > 0) {
      const std::uint64_t step = times_->ResolutionNs();
      std::fprintf(out_, ",%s,%s", ResponseMsText(row->first_byte_ns - row->sent_ns, step).c_str(),
                   ResponseMsText(row->last_byte_ns - row->sent_ns, step).c_str());
    } else {
      std::fputs(",,", out_);
    }
  }
  std::fputs("\r\n", out_);
}

}  // namespace vor::report
