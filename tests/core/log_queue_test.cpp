// The queue between the threads that log and the log writer.
#include "log/log_queue.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace vor {
namespace {

using namespace std::chrono_literals;

// Long enough that returning before it can only be the wake-up under test.
constexpr auto kNever = 30s;

LogEntryHeader Header(std::uint8_t type) {
  LogEntryHeader header;
  header.type = type;
  return header;
}

TEST(LogQueue, EntriesComeOutWholeInOrderAcrossTheRingsEndAndOneThatDoesNotFitIsRefused) {
  constexpr std::size_t kEntry = sizeof(LogEntryHeader) + 10;
  LogQueue queue(3 * kEntry);
  queue.Open();
  LogEntryHeader header;
  std::string payload;
  // One entry stays queued throughout, so the ring never empties and the entries start ever
  // further along it, across its end.
  ASSERT_TRUE(queue.Push(Header(2), {"0123456789"}));
  for (int round = 0; round < 5; ++round) {
    const std::string first = "abcd" + std::to_string(100000 + round);
    ASSERT_TRUE(queue.Push(Header(1), {first.substr(0, 4), first.substr(4)}));
    ASSERT_TRUE(queue.Pop(header, payload));
    EXPECT_EQ(header.type, 2);
    EXPECT_EQ(payload, "0123456789");
    ASSERT_TRUE(queue.Push(Header(2), {"0123456789"}));
    ASSERT_TRUE(queue.Pop(header, payload));
    EXPECT_EQ(header.type, 1);
    EXPECT_EQ(header.length, 10u);
    EXPECT_EQ(payload, first);
  }
  ASSERT_TRUE(queue.Pop(header, payload));
  EXPECT_EQ(header.type, 2);
  EXPECT_FALSE(queue.Pop(header, payload));
  ASSERT_TRUE(queue.Push(Header(1), {"0123456789"}));
  ASSERT_TRUE(queue.Push(Header(2), {"0123456789"}));
  EXPECT_FALSE(queue.Push(Header(3), {"0123456789", "x"}));
  ASSERT_TRUE(queue.Push(Header(3), {"0123456789"}));
  for (std::uint8_t type = 1; type <= 3; ++type) {
    ASSERT_TRUE(queue.Pop(header, payload));
    EXPECT_EQ(header.type, type);
  }
}

// How long `wait` took on a thread of its own when `wake` came 50 ms after it was started.
template <typename Wait, typename Wake>
std::chrono::steady_clock::duration WaitedUntilWoken(Wait wait, Wake wake) {
  std::chrono::steady_clock::duration waited{};
  std::thread writer([&] {
    const auto start = std::chrono::steady_clock::now();
    wait();
    waited = std::chrono::steady_clock::now() - start;
  });
  std::this_thread::sleep_for(50ms);  // most likely waiting by now; if not, the wake is seen
  wake();
  writer.join();
  return waited;
}

TEST(LogQueue, AWriterWaitingForAnEntryWakesWhenOneIsPushed) {
  LogQueue queue(1024);
  queue.Open();
  const auto waited = WaitedUntilWoken(
      [&] { queue.WaitForEntry(std::chrono::duration_cast<std::chrono::milliseconds>(kNever)); },
      [&] { ASSERT_TRUE(queue.Push(Header(1), {"x"})); });
  EXPECT_LT(waited, kNever);
}

TEST(LogQueue, ANappingWriterWakesOnWake) {
  LogQueue queue(1024);
  queue.Open();
  const auto napped = WaitedUntilWoken(
      [&] { queue.Nap(std::chrono::duration_cast<std::chrono::milliseconds>(kNever)); },
      [&] { queue.Wake(); });
  EXPECT_LT(napped, kNever);
}

}  // namespace
}  // namespace vor
