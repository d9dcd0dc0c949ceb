// The window's pane 1 tells, while connected, an adapter latency timer that holds answers back.
#include <filesystem>
#include <fstream>

#include "connected_window_fixture.h"

namespace vor::test {
namespace {

namespace fs = std::filesystem;

TEST_F(ConnectedWindowTest, PaneOnesTooltipNamesASlowLatencyTimerUntilDisconnected) {
  TempFolder sys;
  // Imitates the sysfs layout under the temporary root: a slave path of /dev/pts/3 would give
  // class/tty/3/device.
  const fs::path device =
      fs::path(sys.path()) / "class/tty" / fs::path(pty_.SlavePath()).filename() / "device";
  fs::create_directories(device);
  // The unnamed stream closes at the end of the statement, so the value is on disk before the
  // window connects.
  std::ofstream(device / "latency_timer") << "16\n";
  Dlg().m_connection.m_windowThread.Claim();  // the test is the window's thread
  Dlg().m_connection.m_latencyTimer = UsbLatencyTimerReader(sys.path());
  const QLabel* pane = Dlg().m_wndStatusBar.Pane(1);
  // Drops the first line, which shows the connection state, and keeps the rest, which must stay
  // the same through connecting and disconnecting.
  const QString settings_tip = pane->toolTip().section(u'\n', 1);
  ASSERT_FALSE(settings_tip.isEmpty()) << pane->toolTip().toStdString();

  Connect();
  const QString connected = QString::fromStdString(pty_.SlavePath()) + u'\n' + settings_tip +
                            QStringLiteral(u"\nUSBアダプタのlatency_timer: 16ミリ秒．"
                                           u"応答は最大16ミリ秒遅れて届くことがあります．");
  EXPECT_TRUE(WaitUntil([&] { return pane->toolTip() == connected; }))
      << pane->toolTip().toStdString();

  Disconnect();
  // The whole tip is compared, so a latency line left over after disconnecting would fail the
  // test.
  const QString disconnected = QStringLiteral(u"未接続\n") + settings_tip;
  EXPECT_TRUE(WaitUntil([&] { return pane->toolTip() == disconnected; }))
      << pane->toolTip().toStdString();
}

}  // namespace
}  // namespace vor::test
