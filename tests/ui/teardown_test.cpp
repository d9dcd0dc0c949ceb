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

TEST_F(ConnectedWindowTest, DisconnectCutsAWriteTheDeviceDoesNotTakeAndTheLoopGoesOn) {
  LoadThroughDialog(WriteListFile("long.cmd", LongLine() + "\n"));
  Click(kIdAutoRadio);
  Dlg().m_uStep = 1;
  Connect();

  // The device reads nothing, so the line fills up and a tick's write waits for room: the
  // ticks stop coming.
  double last = Shared(Dlg().m_dElapsedMs);
  QElapsedTimer unchanged;
  unchanged.start();
  ASSERT_TRUE(WaitUntil([&] {
    const double now = Shared(Dlg().m_dElapsedMs);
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
    Disconnect();
    torn_down = true;
    probe_events_at_teardown = probe_events;
  });
  // Far sooner than the blocked write's own time-out (12 ms a byte: over 3 s) would end it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return torn_down && probe_events > probe_events_at_teardown; }, 1500));
  EXPECT_EQ(Dlg().m_bConnected, 0);
  EXPECT_FALSE(Dlg().m_hComm.IsOpen());
  EXPECT_EQ(Pane(1), QStringLiteral(u"未接続"));
}

}  // namespace
}  // namespace vor::test
