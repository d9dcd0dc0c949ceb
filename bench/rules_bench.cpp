// The pure rules that every transmission runs through, timed on their own.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "log/log_record.h"
#include "log/log_writer.h"
#include "tx/command_list.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"

namespace {

// Builds "00,01,02,...,FE": each item is the two hex digits of its index, and a comma goes before
// every item but the first. That makes 255 * 2 digits + 254 commas = 764 characters.
std::u16string ItemsOf255() {
  std::u16string text;
  for (int i = 0; i < 255; ++i) {
    if (i) text += u',';
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    text += kDigits[(i >> 4) & 0xF];
    text += kDigits[i & 0xF];
  }
  return text;
}

// The buffer has room for kMaxHexItems bytes, as the parser gets a bare pointer and no size.
// DoNotOptimize keeps the returned count alive and ClobberMemory the stored bytes; without them
// the compiler could drop work whose result nobody reads.
void ParseHexListOf(benchmark::State& state, const std::u16string& text) {
  std::array<std::uint8_t, vor::kMaxHexItems> bytes{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(vor::ParseHexList(text, bytes.data()));
    benchmark::ClobberMemory();
  }
}

void BM_ParseHexList_Default(benchmark::State& state) { ParseHexListOf(state, u"12,34,56,78,90"); }
BENCHMARK(BM_ParseHexList_Default);

// The text is built as an argument, before the timed loop starts, so only the parsing is measured.
void BM_ParseHexList_255Items(benchmark::State& state) { ParseHexListOf(state, ItemsOf255()); }
BENCHMARK(BM_ParseHexList_255Items);

void BM_CalcCrc16_255Bytes(benchmark::State& state) {
  std::array<std::uint8_t, 255> bytes{};
  // The cast keeps the low 8 bits: i = 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  for (auto _ : state) {
    // Handing out the pointer makes the compiler assume that the array may have changed, so the
    // CRC cannot be computed once and reused for all iterations.
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(vor::CalcCrc16(bytes.data(), static_cast<int>(bytes.size())));
  }
}
BENCHMARK(BM_CalcCrc16_255Bytes);

// Command list files at the loader's limits, made once in a folder of their own: the largest file
// it takes (2000 lines of the longest length), a line without end below the file limit, and a
// 1 GiB file (sparse: no room on the disk).
class CommandListFiles {
 public:
  // If mkdtemp fails, folder_ stays empty, which the destructor takes as nothing to remove.
  CommandListFiles() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vor_bench_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    std::ofstream largest(Largest(), std::ios::binary);
    // Zeros without a comma are a single item, so such a line reaches the length limit without
    // reaching the item limit.
    const std::string line = std::string(vor::kMaxCmdLineChars, '0') + "\r\n";
    for (std::size_t i = 0; i < vor::kMaxCmdLines; ++i) largest << line;
    std::ofstream(NoLineEnd(), std::ios::binary) << std::string(30'000'000, 'A');
    std::ofstream(OneGiB(), std::ios::binary) << "12";
    // The temporary stream above is closed at the end of its statement, so the two bytes are in
    // the file before it is stretched.
    std::filesystem::resize_file(OneGiB(), std::uintmax_t{1} << 30);
  }
  ~CommandListFiles() {
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::string Largest() const { return folder_ + "/largest.cmd"; }
  std::string NoLineEnd() const { return folder_ + "/no_line_end.cmd"; }
  std::string OneGiB() const { return folder_ + "/1gib.cmd"; }

 private:
  std::string folder_;
};

// The files are made on the first call, so a run that selects none of the load benchmarks writes
// nothing, and they are removed at normal program exit.
const CommandListFiles& Files() {
  static const CommandListFiles files;
  return files;
}

void LoadCommandListOf(benchmark::State& state, const std::string& path,
                       vor::CommandListOutcome expected) {
  for (auto _ : state) {
    const vor::CommandListLoad load = vor::LoadCommandList(path);
    // A load that ends differently is reported as an error, so the time of a wrong path is not
    // taken for a result.
    if (load.outcome != expected) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(load.list.count);
  }
}

void BM_LoadCommandList_Largest(benchmark::State& state) {
  LoadCommandListOf(state, Files().Largest(), vor::CommandListOutcome::kLoaded);
}
BENCHMARK(BM_LoadCommandList_Largest)->Unit(benchmark::kMillisecond);

void BM_LoadCommandList_RefusedLine(benchmark::State& state) {
  LoadCommandListOf(state, Files().NoLineEnd(), vor::CommandListOutcome::kLineTooLong);
}
BENCHMARK(BM_LoadCommandList_RefusedLine)->Unit(benchmark::kMillisecond);

void BM_LoadCommandList_Refused1GiB(benchmark::State& state) {
  LoadCommandListOf(state, Files().OneGiB(), vor::CommandListOutcome::kFileTooLarge);
}
BENCHMARK(BM_LoadCommandList_Refused1GiB)->Unit(benchmark::kMillisecond);

}  // namespace

// The receiver's logging of one full read: its byte records composed and handed to a running
// writer (whose logs are not open, so that no storage is timed).
void BM_LogRecords_OneRead256(benchmark::State& state) {
  vor::LogWriter writer(nullptr);
  writer.Start(nullptr, nullptr, nullptr);
  std::array<std::uint8_t, 256> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  vor::LogRecords records;
  for (auto _ : state) {
    records.bin.clear();
    vor::WriteByteRecords(bytes.data(), bytes.size(), records);
    writer.Append(records.raw, records.bin);
  }
  writer.Stop();
}
BENCHMARK(BM_LogRecords_OneRead256);

// The records of one auto-mode transmission of the default command, as the writer's thread
// composes them.
void BM_LogRecords_Transmission(benchmark::State& state) {
  const std::array<std::uint8_t, 5> bytes{0x12, 0x34, 0x56, 0x78, 0x90};
  const std::u16string text = vor::FormatSentBytes(bytes.data(), bytes.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(vor::TransmissionRecords(text, 3004.12, u"14:05:12"));
  }
}
BENCHMARK(BM_LogRecords_Transmission);

BENCHMARK_MAIN();
