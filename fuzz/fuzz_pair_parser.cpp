// The pairing of a RAW and a BIN log, both cut from one input: whatever the bytes, it reads
// every byte of both or refuses the RAW log, and what it finds does not depend on how the
// bytes come in.
#include <cstdint>
#include <string>

#include "byte_source.h"
#include "fuzz_input.h"
#include "pair_parser.h"

namespace {

using namespace vor::report;

// Everything the pairing tells, as one text.
class Transcript : public RunSink {
 public:
  void OnCommand(const Command& c) override {
    text += "C" + std::to_string(c.index) + "," + std::to_string(c.elapsed_us) + "," + std::string(c.clock) +
            "," + std::string(c.text) + "," + std::to_string(c.raw_offset) + "," +
            (c.bin_offset ? std::to_string(*c.bin_offset) : "-") + "," +
            (c.answer ? std::to_string(c.answer->Size()) + "," + std::to_string(c.answer->Hash())
                      : "-") + ";";
  }
  void OnIssue(const Issue& i) override {
    text += "I" + std::to_string(static_cast<int>(i.kind)) + "," + std::to_string(i.offset) + "," +
            std::to_string(i.bytes) + ";";
  }
  void OnStrayBytes(std::uint64_t bytes) override { text += "S" + std::to_string(bytes) + ";"; }
  std::string text;
};

std::string Pair(ByteSource& raw, ByteSource& bin, std::size_t raw_size, std::size_t bin_size) {
  Transcript transcript;
  PairFigures figures;
  if (const auto refused = ParseLogPair(raw, bin, transcript, figures)) return "refused";
  vor::fuzz::Check(figures.raw_bytes == raw_size, "every byte of the RAW log is read");
  vor::fuzz::Check(figures.bin_bytes == bin_size, "every byte of the BIN log is read");
  return figures.header + "|" + transcript.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vor::fuzz::Input input(data, size);
  const std::uint16_t cut = input.Take<std::uint16_t>();
  const std::uint8_t piece = input.Take<std::uint8_t>();
  const std::string_view rest = input.RestAsBytes();
  const std::string_view raw = rest.substr(0, cut < rest.size() ? cut : rest.size());
  const std::string_view bin = rest.substr(raw.size());
  MemorySource whole_raw(raw);
  MemorySource whole_bin(bin);
  const std::string whole = Pair(whole_raw, whole_bin, raw.size(), bin.size());
  MemorySource trickled_raw(raw, 1 + piece % 7);
  MemorySource trickled_bin(bin, 1 + piece / 7 % 7);
  vor::fuzz::Check(Pair(trickled_raw, trickled_bin, raw.size(), bin.size()) == whole,
                   "the same findings whatever pieces the logs come in");
  return 0;
}
