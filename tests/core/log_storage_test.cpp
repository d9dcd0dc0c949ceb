// The log writer's storage on files of the test's own that stall, fail and fill up: handing
// over never waits, every failure comes back as data, and every byte that did not reach a file
// is counted.
#include "log/log_storage.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/file_system.h"
#include "support/fake_log_file.h"

namespace vor {
namespace {

using test::FakeLogFile;
using test::FakeLogState;
using Bytes = std::array<std::string, kLogCount>;
using Sums = std::array<std::uint64_t, kLogCount>;
using Kind = LogFailure::Kind;

// Far beyond anything a storage that does not stall needs: a deadline not meant to pass.
std::chrono::steady_clock::time_point Unhurried() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(30);
}

class LogStorageTest : public testing::Test {
 protected:
  std::shared_ptr<LogStorage> Start(std::size_t outbox_bytes = 1 << 20) {
    return LogStorage::Start(std::make_unique<FakeLogFile>(raw), std::make_unique<FakeLogFile>(bin),
                             outbox_bytes, [this] { ++noted; });
  }
  static void HandOver(LogStorage& storage, Bytes bytes) {
    storage.HandOver(bytes);
    EXPECT_EQ(bytes, Bytes{}) << "what is handed over is taken";
  }
  static bool WritesBegun(const std::shared_ptr<FakeLogState>& state, int n) {
    return state->WaitUntil([n](const FakeLogState& s) { return s.writes_begun >= n; });
  }

  std::shared_ptr<FakeLogState> raw = std::make_shared<FakeLogState>();
  std::shared_ptr<FakeLogState> bin = std::make_shared<FakeLogState>();
  std::atomic<int> noted{0};
};

TEST_F(LogStorageTest, WritesWhatIsHandedOverInOrderAndClosesBothLogs) {
  const auto storage = Start();
  HandOver(*storage, {"a", "1"});
  HandOver(*storage, {"b", ""});
  HandOver(*storage, {"", "2"});
  const LogUnwritten unwritten = storage->CloseBy(Unhurried());
  EXPECT_EQ(unwritten.lost, (Sums{0, 0}));
  EXPECT_EQ(unwritten.in_stalled_write, (Sums{0, 0}));
  EXPECT_EQ(raw->Written(), "ab");
  EXPECT_EQ(bin->Written(), "12");
  EXPECT_EQ(raw->Closes(), 1);
  EXPECT_EQ(bin->Closes(), 1);
  EXPECT_TRUE(storage->TakeFailures().empty());
  EXPECT_EQ(noted.load(), 0);
}

TEST_F(LogStorageTest, FailedWritesAndClosesComeBackAsDataWithTheirLossCounted) {
  bin->room = 3;
  bin->write_error = kErrorRemoved;
  raw->close_error = kErrorNotOwned;
  bin->Stall();
  const auto storage = Start();
  HandOver(*storage, {"", "12345"});
  ASSERT_TRUE(WritesBegun(bin, 1));
  HandOver(*storage, {"", "678"});  // a write of its own, which gets nothing in
  bin->Release();
  const LogUnwritten unwritten = storage->CloseBy(Unhurried());
  EXPECT_EQ(bin->Written(), "123");
  EXPECT_EQ(unwritten.lost, (Sums{0, 2 + 3}));
  EXPECT_EQ(storage->TakeFailures(),
            (std::vector<LogFailure>{{Kind::kWriteFailed, LogId::Bin, kErrorRemoved},
                                     {Kind::kWriteFailed, LogId::Bin, kErrorRemoved},
                                     {Kind::kWriteFailed, LogId::Raw, kErrorNotOwned}}));
  EXPECT_EQ(noted.load(), 3) << "each failure wakes whoever reports them";
  EXPECT_TRUE(storage->TakeFailures().empty()) << "taken once";
}

TEST_F(LogStorageTest, StalledStorageHoldsUpNoHandOverAndIsGivenUpAtTheDeadline) {
  bin->Stall();
  const auto storage = Start();
  HandOver(*storage, {"r", "stalled"});
  ASSERT_TRUE(WritesBegun(bin, 1));
  HandOver(*storage, {"", "more"});
  const LogUnwritten unwritten =
      storage->CloseBy(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
  EXPECT_EQ(unwritten.in_stalled_write, (Sums{0, 7}));
  EXPECT_EQ(unwritten.lost, (Sums{0, 4}));
  // Neither log is closed by the owner, whose close could stall on the same storage...
  EXPECT_EQ(raw->Closes(), 0);
  // ...but by the storage's thread once the stalled write returns; nothing more is written.
  bin->Release();
  EXPECT_TRUE(raw->WaitUntil([](const FakeLogState& s) { return s.closes == 1; }));
  EXPECT_TRUE(bin->WaitUntil([](const FakeLogState& s) { return s.closes == 1; }));
  EXPECT_EQ(raw->Written(), "r");
  EXPECT_EQ(bin->Written(), "stalled");
}

TEST_F(LogStorageTest, WhatDoesNotFitTheOutboxIsLostCountedAndNoted) {
  bin->Stall();
  const auto storage = Start(10);
  HandOver(*storage, {"", "0123456789"});
  ASSERT_TRUE(WritesBegun(bin, 1));  // taken out of the outbox, into the stalled write
  HandOver(*storage, {"", "abcdefgh"});
  HandOver(*storage, {"xyz", ""});  // 8 + 3 > 10
  EXPECT_EQ(storage->TakeFailures(), (std::vector<LogFailure>{{Kind::kFellBehind, LogId::Raw, 0}}));
  EXPECT_EQ(noted.load(), 1);
  bin->Release();
  const LogUnwritten unwritten = storage->CloseBy(Unhurried());
  EXPECT_EQ(unwritten.lost, (Sums{3, 0}));
  EXPECT_EQ(raw->Written(), "");
  EXPECT_EQ(bin->Written(), "0123456789abcdefgh");
}

}  // namespace
}  // namespace vor
