// The exchange log's rows from the stamps of sends and reads, in the orders the log writer can
// get them in.
#include "log/exchange_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vor {
namespace {

constexpr std::int64_t kHz = 1000000000;  // counts are ns, from 0, unless a case says otherwise

// One event as the writer's thread takes it.
struct Event {
  enum Kind { kAutoSent, kAutoUnsent, kManualRecord, kManualSent, kManualUnsent, kRead } kind;
  std::int64_t at = 0;       // sent or read stamp
  std::uint64_t value = 0;   // auto: the list line (0-based); manual: the staging; read: bytes
};

Event AutoSent(std::uint64_t line, std::int64_t sent) { return {Event::kAutoSent, sent, line}; }
Event AutoUnsent() { return {Event::kAutoUnsent, 0, 0}; }
Event ManualRecord(std::uint64_t staging) { return {Event::kManualRecord, 0, staging}; }
Event ManualSent(std::uint64_t staging, std::int64_t sent) {
  return {Event::kManualSent, sent, staging};
}
Event ManualUnsent(std::uint64_t staging) { return {Event::kManualUnsent, 0, staging}; }
Event Read(std::int64_t stamp, std::uint64_t bytes) { return {Event::kRead, stamp, bytes}; }

void Apply(ExchangeRows& rows, const Event& e) {
  switch (e.kind) {
    case Event::kAutoSent:
      rows.Recorded();
      rows.Sent(std::nullopt, static_cast<std::uint32_t>(e.value), e.at);
      break;
    case Event::kAutoUnsent:
      rows.Recorded();
      break;
    case Event::kManualRecord:
      rows.Recorded(e.value);
      break;
    case Event::kManualSent:
      rows.Sent(e.value, std::nullopt, e.at);
      break;
    case Event::kManualUnsent:
      rows.NotSent(e.value);
      break;
    case Event::kRead:
      rows.Received(e.at, static_cast<std::size_t>(e.value));
      break;
  }
}

struct RowsCase {
  const char* name;
  std::vector<Event> events;
  std::string before_close;  // rows final before the connection closes
  std::string all;           // every row, once it has closed
};

const RowsCase kCases[] = {
    {"an answer of known length after each command",
     {AutoSent(0, 100), Read(150, 4), Read(160, 2), AutoSent(1, 200), Read(250, 3)},
     "1,1,100,150,160,6\n",
     "1,1,100,150,160,6\n2,2,200,250,250,3\n"},
    {"a silence: the row has no answer times",
     {AutoSent(0, 100), AutoSent(1, 200), Read(260, 1), AutoSent(2, 300)},
     "1,1,100,,,0\n",
     "1,1,100,,,0\n2,2,200,260,260,1\n3,3,300,,,0\n"},
    {"two commands with one answer between them",
     {AutoSent(0, 100), AutoSent(1, 200), Read(230, 5), AutoSent(0, 300), Read(330, 5)},
     "1,1,100,,,0\n2,2,200,230,230,5\n",
     "1,1,100,,,0\n2,2,200,230,230,5\n3,1,300,330,330,5\n"},
    {"a read handed over before the send it follows",
     {AutoSent(0, 100), Read(120, 1), Read(250, 2), AutoSent(1, 200), Read(260, 1)},
     "1,1,100,120,120,1\n",
     "1,1,100,120,120,1\n2,2,200,250,260,3\n"},
    {"reads before the first command belong to none",
     {Read(10, 3), Read(50, 1), AutoSent(0, 100), Read(140, 2)},
     "",
     "1,1,100,140,140,2\n"},
    {"a manual command replaced before its tick has no row; its record keeps its number",
     {ManualRecord(1), ManualRecord(2), ManualSent(2, 100), Read(110, 1), AutoSent(0, 200),
      Read(210, 1)},
     "2,,100,110,110,1\n",
     "2,,100,110,110,1\n3,1,200,210,210,1\n"},
    {"rows follow the records' order when an auto line went out before a manual record",
     {ManualRecord(7), AutoSent(4, 100), Read(110, 1), ManualSent(7, 200), Read(220, 2)},
     "",
     "1,,200,220,220,2\n2,5,100,110,110,1\n"},
    {"a write that sent nothing gets no row, but its record is counted",
     {AutoSent(0, 100), AutoUnsent(), ManualRecord(3), ManualUnsent(3), AutoSent(1, 200),
      Read(210, 1)},
     "1,1,100,,,0\n",
     "1,1,100,,,0\n4,2,200,210,210,1\n"},
};

class ExchangeRowsCases : public testing::TestWithParam<RowsCase> {};

TEST_P(ExchangeRowsCases, RowsAreWhatTheDeviceDid) {
  const RowsCase& c = GetParam();
  ExchangeRows rows;
  rows.SetStart(0, kHz);
  for (const Event& e : c.events) Apply(rows, e);
  std::string text = rows.TakeRows();
  EXPECT_EQ(text, c.before_close);
  rows.Close();
  text += rows.TakeRows();
  EXPECT_EQ(text, c.all);
  EXPECT_EQ(rows.OpenCommands(), 0u);
  EXPECT_EQ(rows.HeldReads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeRowsCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RowsCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(ExchangeRows, NanosecondsCountFromTheStartAtTheCountersFrequency) {
  ExchangeRows rows;
  // A 10 MHz counter, as Windows gives, started at 5 s of its own; the send a day later.
  const std::int64_t hz = 10000000;
  const std::int64_t start = 5 * hz;
  const std::int64_t day = 86400 * hz;
  rows.SetStart(start, hz);
  rows.Recorded();
  rows.Sent(std::nullopt, 0, start + day + 3);
  rows.Received(start + day + 7, 1);
  rows.Close();
  EXPECT_EQ(rows.TakeRows(), "1,1,86400000000300,86400000000700,86400000000700,1\n");

  // A day at 1 GHz is beyond what counts * 1e9 holds in 64 bits.
  ExchangeRows fast;
  fast.SetStart(0, kHz);
  fast.Recorded();
  fast.Sent(std::nullopt, 0, 86400 * kHz + 1);
  fast.Close();
  EXPECT_EQ(fast.TakeRows(), "1,1,86400000000001,,,0\n");
}

TEST(ExchangeRows, MemoryStaysBoundedWhenTheDeviceNeverAnswersOrFloods) {
  ExchangeRows rows;
  rows.SetStart(0, kHz);
  const std::int64_t ms = kHz / 1000;
  // Five seconds of commands at 1 ms and no answer: rows more than a second back are final.
  for (std::uint32_t i = 0; i < 5000; ++i) {
    rows.Recorded();
    rows.Sent(std::nullopt, 0, i * ms);
    EXPECT_LE(rows.OpenCommands(), 1002u);
  }
  std::string text = rows.TakeRows();
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 3990);
  // Then five seconds of a flood after the last command: only the last second is held.
  for (std::int64_t t = 5000; t < 10000; ++t) {
    rows.Received(t * ms, 1);
    EXPECT_LE(rows.HeldReads(), 1002u);
  }
  rows.Close();
  text += rows.TakeRows();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5000);
  EXPECT_NE(text.find("\n5000,1,4999000000,5000000000,9999000000,5000\n"), std::string::npos);
}

TEST(ExchangeRows, HeaderNamesTheColumnsTheCounterAndTheLatencyTimer) {
  UsbLatencyTimer timer;
  timer.state = UsbLatencyTimer::State::kRead;
  timer.ms = 16;
  EXPECT_EQ(ExchangeHeaderLine(1000000000, timer),
            "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,"
            "counter_hz=1000000000,latency_timer_ms=16\n");
  for (const auto state : {UsbLatencyTimer::State::kNotExposed, UsbLatencyTimer::State::kUnreadable,
                           UsbLatencyTimer::State::kNotReadableOnThisSystem}) {
    timer.state = state;
    EXPECT_EQ(ExchangeHeaderLine(10000000, timer),
              "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,"
              "counter_hz=10000000,latency_timer_ms=unknown\n");
  }
}

}  // namespace
}  // namespace vor
