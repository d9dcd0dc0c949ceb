// Pane 1's tooltip tells, at connecting, an adapter latency timer that holds answers back.
#include <filesystem>
#include <fstream>

#include "core/connected_fixture.h"

namespace vor::test {
namespace {

namespace fs = std::filesystem;

class ConnectionLatencyTimerTest : public ConnectedFixture {
 protected:
  void SetUp() override {
    ConnectedFixture::SetUp();
    dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
    dlg.m_connection.m_strSettingsTip = u"設定ファイル: /etc/vororuder.ini";
    dlg.m_connection.m_latencyTimer = UsbLatencyTimerReader(sys.path());
  }

  // The driver's file for the pseudo-terminal, as ftdi_sio would show it for its adapter.
  void SetTimer(const std::string& contents) const {
    const std::string device =
        sys.path() + "/class/tty/" + fs::path(pty.SlavePath()).filename().string() + "/device";
    fs::create_directories(device);
    std::ofstream(device + "/latency_timer", std::ios::trunc) << contents;
  }

  TempFolder sys;
};

TEST_F(ConnectionLatencyTimerTest, ATimerAbove1msIsToldOncePerConnection) {
  SetTimer("16\n");
  Connect(1000);
  EXPECT_EQ(view.PaneNote(1),
            u"設定ファイル: /etc/vororuder.ini\n"
            u"USBアダプタのlatency_timer: 16ミリ秒．応答は最大16ミリ秒遅れて届くことがあります．");
  // Lowered while connected: this connection has told its value; the next reads it again.
  SetTimer("2\n");
  EXPECT_NE(view.PaneNote(1).find(u"16ミリ秒"), std::u16string::npos);
  dlg.OnDisconnect();
  EXPECT_EQ(view.PaneNote(1), u"設定ファイル: /etc/vororuder.ini");
  Connect(1000);
  EXPECT_NE(view.PaneNote(1).find(u"latency_timer: 2ミリ秒"), std::u16string::npos)
      << ToUtf8(view.PaneNote(1));
}

TEST_F(ConnectionLatencyTimerTest, NothingIsToldForATimerOf1msOrNone) {
  for (const char* contents : {"1\n", "0\n", ""}) {
    SCOPED_TRACE(contents);
    if (*contents != '\0') SetTimer(contents);
    Connect(1000);
    EXPECT_EQ(view.PaneNote(1), u"設定ファイル: /etc/vororuder.ini");
    dlg.OnDisconnect();
  }
}

}  // namespace
}  // namespace vor::test
