// The log writer's loop on files of the test's own: entries and tasks reach the logs in their
// order, a log that is not open drops its records, failures come back once each as data, and
// handing over is safe whatever the owner does meanwhile.
#include "log/log_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "support/fake_log_file.h"

namespace vor {
namespace {

using test::FakeLogFile;
using test::FakeLogState;
using Sums = std::array<std::uint64_t, kLogCount>;

class LogWriterLoopTest : public testing::Test {
 protected:
  void Start(LogTask task = nullptr) {
    writer.Start(std::make_unique<FakeLogFile>(raw), std::make_unique<FakeLogFile>(bin),
                 std::move(task));
  }
  std::vector<LogFailure> Failures() {
    std::lock_guard<std::mutex> hold(failures_lock);
    return failures;
  }

  std::shared_ptr<FakeLogState> raw = std::make_shared<FakeLogState>();
  std::shared_ptr<FakeLogState> bin = std::make_shared<FakeLogState>();
  std::mutex failures_lock;
  std::vector<LogFailure> failures;
  LogWriter writer{[this](const LogFailure& failure) {
    std::lock_guard<std::mutex> hold(failures_lock);
    failures.push_back(failure);
  }};
};

TEST_F(LogWriterLoopTest, EntriesAndTheRecordsOfTasksReachTheLogsInTheirOrder) {
  Start([](std::string_view payload, LogTaskOutput& out) { out.Write(payload, "T"); });
  writer.Append("a", "1");
  writer.AppendTask({"x", "y"}, {2, 1});
  writer.Append("b\n", "");
  writer.Append("", "2");
  const LogUnwritten unwritten = writer.Stop();
  EXPECT_EQ(raw->Written(), "axyb\r\n");
  EXPECT_EQ(bin->Written(), "1T2");
  EXPECT_EQ(unwritten.lost, (Sums{0, 0}));
  EXPECT_EQ(raw->Closes(), 1);
  EXPECT_EQ(bin->Closes(), 1);
  EXPECT_TRUE(Failures().empty());
}

TEST_F(LogWriterLoopTest, ALogNotOpenAndTheTimeOutsideStartAndStopDropRecordsUncounted) {
  raw->open = false;
  writer.Append("before", "before");
  Start();
  writer.Append("a", "1");
  EXPECT_EQ(writer.Stop().lost, (Sums{0, 0}));
  writer.Append("after", "after");
  EXPECT_EQ(writer.Stop().lost, (Sums{0, 0}));
  EXPECT_EQ(raw->Written(), "");
  EXPECT_EQ(bin->Written(), "1");
}

TEST_F(LogWriterLoopTest, EachKindOfFailureOfALogIsReportedOnceAsData) {
  bin->room = 0;
  bin->write_error = kErrorRemoved;
  Start();
  writer.Append("", "1");
  ASSERT_TRUE(bin->WaitUntil([](const FakeLogState& s) { return s.writes_begun >= 1; }));
  writer.Append("", "23");
  const LogUnwritten unwritten = writer.Stop();
  EXPECT_EQ(unwritten.lost, (Sums{0, 3}));
  EXPECT_EQ(Failures(),
            (std::vector<LogFailure>{{LogFailure::Kind::kWriteFailed, LogId::Bin, kErrorRemoved}}));
}

TEST_F(LogWriterLoopTest, StopGivesUpStalledStorageAndCountsWhatItHeld) {
  bin->Stall();
  Start();
  writer.Append("", "abc");
  ASSERT_TRUE(bin->WaitUntil([](const FakeLogState& s) { return s.writes_begun >= 1; }));
  writer.Append("r", "de");
  const LogUnwritten unwritten = writer.Stop();
  EXPECT_FALSE(writer.IsRunning());
  EXPECT_EQ(unwritten.in_stalled_write, (Sums{0, 3}));
  // What came after the stalled write waited behind it, the RAW log's record too.
  EXPECT_EQ(unwritten.lost, (Sums{1, 2}));
  bin->Release();
  EXPECT_TRUE(bin->WaitUntil([](const FakeLogState& s) { return s.closes == 1; }));
  EXPECT_EQ(bin->Written(), "abc");
  EXPECT_EQ(raw->Written(), "");
}

// Not safe by the teardown's order alone: threads hand over while the owner starts and stops
// the writer again and again, and each log holds whole records only.
TEST(LogWriterLoop, HandingOverWhileTheOwnerStartsAndStopsIsSafe) {
  auto raw = std::make_shared<FakeLogState>();
  auto bin = std::make_shared<FakeLogState>();
  LogWriter writer(nullptr);
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      while (!done.load()) {
        writer.Append("rec;", "[bin]");
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  for (int round = 0; round < 50; ++round) {
    raw->open = true;
    bin->open = true;
    const std::size_t before = bin->Written().size();
    writer.Start(std::make_unique<FakeLogFile>(raw), std::make_unique<FakeLogFile>(bin), nullptr);
    // Stopped while records come in, once some of this round's have reached the file.
    ASSERT_TRUE(bin->WaitUntil([&](const FakeLogState& s) { return s.written.size() > before; }))
        << round;
    writer.Stop();
  }
  done = true;
  for (auto& thread : threads) thread.join();
  const std::string raw_written = raw->Written();
  const std::string bin_written = bin->Written();
  ASSERT_EQ(raw_written.size() % 4, 0u);
  for (std::size_t at = 0; at < raw_written.size(); at += 4)
    ASSERT_EQ(raw_written.substr(at, 4), "rec;");
  ASSERT_EQ(bin_written.size() % 5, 0u);
  for (std::size_t at = 0; at < bin_written.size(); at += 5)
    ASSERT_EQ(bin_written.substr(at, 5), "[bin]");
}

}  // namespace
}  // namespace vor
