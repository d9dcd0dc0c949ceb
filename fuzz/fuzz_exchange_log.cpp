// The exchange log's reader: whatever the bytes, it reads every byte, each row it gives holds
// the numbers its line spells, and what it finds does not depend on how the bytes come in.
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_source.h"
#include "exchange_log.h"
#include "fuzz_input.h"

namespace {

using namespace vor::report;

// The fields of a row's line, read one byte at a time.
bool SpellsRow(std::string_view log, const ExchangeRow& row) {
  std::string_view line = log.substr(row.offset);
  line = line.substr(0, line.find("\r\n"));
  std::uint64_t fields[6] = {};
  std::size_t field = 0;
  for (const char c : line) {
    if (c == ',') {
      if (++field == 6) return false;
    } else if (c >= '0' && c <= '9') {
      fields[field] = fields[field] * 10 + static_cast<unsigned>(c - '0');
    } else {
      return false;
    }
  }
  return field == 5 && fields[0] == row.record && fields[1] == row.list_index && fields[2] == row.sent_ns &&
         fields[3] == row.first_byte_ns && fields[4] == row.last_byte_ns && fields[5] == row.answer_bytes;
}

std::string Read(std::string_view log, std::size_t piece) {
  MemorySource source(log, piece);
  std::string text;
  ExchangeReader reader(source, [&](const ExchangeIssue& i) {
    text += "I" + std::to_string(static_cast<int>(i.kind)) + "," + std::to_string(i.offset) + "," +
            std::to_string(i.bytes) + ";";
  });
  if (reader.Start()) return "refused";
  ExchangeRow row;
  while (reader.Next(row)) {
    vor::fuzz::Check(SpellsRow(log, row), "a row holds the numbers its line spells");
    text += "R" + std::to_string(row.connection) + "," + std::to_string(row.record) + "," +
            std::to_string(row.offset) + ";";
  }
  vor::fuzz::Check(reader.BytesRead() == log.size(), "every byte is read");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vor::fuzz::Input input(data, size);
  const std::uint8_t piece = input.Take<std::uint8_t>();
  const std::string_view log = input.RestAsBytes();
  vor::fuzz::Check(Read(log, 1 + piece % 7) == Read(log, std::string_view::npos),
                   "the same rows and findings whatever pieces the log comes in");
  return 0;
}
