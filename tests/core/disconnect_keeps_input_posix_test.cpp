// What the device sent before a disconnect is in the BIN log. Under a flood, connecting and
// disconnecting again and again loses nothing of the stream: what came before each disconnect is
// in its connection's log, what came after waits at the port for the next connection.
#include <sys/ioctl.h>

#include <condition_variable>
#include <filesystem>
#include <map>

#include "core/connected_fixture.h"
#include "support/flood_device.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

class DisconnectFloodTest : public ConnectedFixture {};

// The BIN logs of the folder one after another, oldest first (their names carry the second).
std::string AllBinLogs(const std::string& folder) {
  std::map<std::string, std::string> logs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("BIN_", 0) == 0) logs[name] = ReadFileBytes(entry.path().string());
  }
  std::string all;
  for (const auto& [name, bytes] : logs) all += bytes;
  return all;
}

TEST_F(DisconnectFloodTest, ConnectDisconnectCyclesUnderAFloodLoseNoByte) {
  constexpr int kCycles = 100;
  // About 2.5 MB/s, many times the fastest serial line: the port's queue is never empty long.
  FloodingDevice device(pty, 512, std::chrono::microseconds(200));
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    Connect(1000);
    std::this_thread::sleep_for(milliseconds(5 + cycle % 10));
    dlg.OnDisconnect();
    ASSERT_EQ(dlg.LogLossText(), u"");
  }
  const std::string unread = device.StopAndTakeUnread();
  ExpectTheWholeFlood(AllBinLogs(logs.path()), unread, device.Sent());
}

// A window whose received-data view holds the receiver up at its first text until released,
// so that bytes pile up in the port's input queue.
class StallingView : public FakeView {
 public:
  void SetControlTextSource(int control_id, const TextSource& source) override {
    std::unique_lock<std::mutex> hold(mutex_);
    stalled_ = true;
    changed_.notify_all();
    changed_.wait(hold, [&] { return released_; });
    hold.unlock();
    FakeView::SetControlTextSource(control_id, source);
  }
  bool WaitUntilStalled() {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(5), [&] { return stalled_; });
  }
  void Release() {
    std::lock_guard<std::mutex> hold(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stalled_ = false;
  bool released_ = false;
};

// Bytes that wait in the input queue when 切断 is chosen are read into that connection's log
// before the receiver ends, not discarded and not left for another reader.
TEST_F(DisconnectFloodTest, WhatWaitsAtTheDisconnectIsInThatConnectionsLog) {
  StallingView stalling_view;
  DlgCore core(stalling_view);
  CopySettingsTo(core);
  ChangeSettings(core, [](Settings& s) { s.step = 1000; });
  core.OnConnect();
  ASSERT_TRUE(core.IsConnected());
  const std::string queued = FloodPattern(0, 3000);
  // Whatever fails, the receiver is let go, or the disconnect would wait for it for ever.
  std::thread disconnecting;
  [&] {
    ASSERT_TRUE(pty.Write({'A'}));
    ASSERT_TRUE(stalling_view.WaitUntilStalled());
    ASSERT_TRUE(pty.Write(std::vector<std::uint8_t>(queued.begin(), queued.end())));
    ASSERT_TRUE(WaitFor([&] {
      int waiting = 0;
      return ::ioctl(pty.SlaveFd(), FIONREAD, &waiting) == 0 &&
             waiting == static_cast<int>(queued.size());
    }));
    disconnecting = std::thread([&] { core.OnDisconnect(); });
    ASSERT_TRUE(WaitFor([&] { return core.m_hStopEvent.load(); }));
  }();
  stalling_view.Release();
  if (disconnecting.joinable()) disconnecting.join();
  core.OnDisconnect();
  const std::string bin = ReadFileBytes(ToUtf8(core.BinFile()));
  EXPECT_EQ(bin.size(), 1 + queued.size());
  EXPECT_TRUE(bin == "A" + queued);
  int left = -1;
  ASSERT_EQ(::ioctl(pty.SlaveFd(), FIONREAD, &left), 0);
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace vor::test
