// The pure rules that every transmission runs through, timed on their own.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "tx/hex_list.h"

namespace {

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

void ParseHexListOf(benchmark::State& state, const std::u16string& text) {
  std::array<std::uint8_t, vor::kMaxHexItems> bytes{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(vor::ParseHexList(text, bytes.data()));
    benchmark::ClobberMemory();
  }
}

void BM_ParseHexList_Default(benchmark::State& state) { ParseHexListOf(state, u"12,34,56,78,90"); }
BENCHMARK(BM_ParseHexList_Default);

void BM_ParseHexList_255Items(benchmark::State& state) { ParseHexListOf(state, ItemsOf255()); }
BENCHMARK(BM_ParseHexList_255Items);

void BM_CalcCrc16_255Bytes(benchmark::State& state) {
  std::array<std::uint8_t, 255> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(vor::CalcCrc16(bytes.data(), static_cast<int>(bytes.size())));
  }
}
BENCHMARK(BM_CalcCrc16_255Bytes);

}  // namespace

BENCHMARK_MAIN();
