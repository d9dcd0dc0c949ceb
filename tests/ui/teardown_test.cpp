// Disconnecting while the device takes nothing: the window lets go at once and goes on.
#include <QElapsedTimer>
#include <QTimer>

#include "connected_window_fixture.h"

namespace vor::test {
namespace {

// A list line of 255 bytes: 00,01,...,FE.
std::string LongLine() {
  std::string line;
  for (int i = 0; i < 255; ++i) {
    char item[4];
    std::snprintf(item, sizeof item, i == 0 ? "%02X" : ",%02X", i);
    line += item;
  }
  return line;
}

// Disconnect, Exit and closing the window all let go of the port while a tick's write waits
// for a device that takes nothing.
class TeardownTest : public ConnectedWindowTest,
                     public testing::WithParamInterface<const char*> {
 protected:
  void LetGo() {
    const std::string how = GetParam();
    if (how == "disconnect") Disconnect();
    if (how == "exit") Dlg().MenuCommand(32773)->trigger();
    if (how == "close") Dlg().close();
  }
};

TEST_P(TeardownTest, CutsAWriteTheDeviceDoesNotTakeAndTheLoopGoesOn) {
  LoadThroughDialog(WriteListFile("long.cmd", LongLine() + "\n"));
  Click(IDC_AUTO_MODE);
  ChangeSettings(Dlg(), [](Settings& s) { s.step = 1; });
  Connect();

  // The device reads nothing, so the line fills up and a tick's write waits for room: the
  // ticks stop coming.
  double last = Dlg().m_shared.Values().elapsed_ms;
  QElapsedTimer unchanged;
  unchanged.start();
  ASSERT_TRUE(WaitUntil([&] {
    const double now = Dlg().m_shared.Values().elapsed_ms;
    if (now != last) {
      last = now;
      unchanged.restart();
    }
    return unchanged.elapsed() > 300;
  }));

  int probe_events = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] { ++probe_events; });
  probe.start(10);
  bool torn_down = false;
  int probe_events_at_teardown = 0;
  QTimer::singleShot(0, &Dlg(), [&] {
    LetGo();
    torn_down = true;
    probe_events_at_teardown = probe_events;
  });
  // Far sooner than the blocked write's own time-out (12 ms a byte: over 3 s) would end it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return torn_down && probe_events > probe_events_at_teardown; }, 1500));
  EXPECT_FALSE(Dlg().m_hComm.IsOpen());
  if (std::string(GetParam()) == "disconnect") {
    EXPECT_FALSE(Dlg().IsConnected());
    EXPECT_EQ(Pane(1), QStringLiteral(u"未接続"));
  } else {
    EXPECT_EQ(exit_statuses_, std::vector<int>{0});
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, TeardownTest, testing::Values("disconnect", "exit", "close"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace vor::test
