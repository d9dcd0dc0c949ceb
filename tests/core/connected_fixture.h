#pragma once
// A window state wired to a pseudo-terminal that plays the device, with logs in a fresh folder.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "app/text.h"
#include "log/now_text.h"
#include "support/dlg_state.h"
#include "support/temp_folder.h"
#include "support/fake_view.h"
#include "support/pty_pair.h"

namespace vor::test {

class ConnectedFixture : public testing::Test {
 protected:
  void SetUp() override {
    dlg.SetStartValues();
    ChangeSettings(dlg, [&](Settings& s) {
      s.port = FromUtf8(pty.SlavePath());
      s.baudRate = 9600;
      s.parity = 0;
      s.stopBit = 1;
      s.fPar = 0;
      s.byteSize = 8;
      s.step = 1000;
      s.logPath = FromUtf8(logs.path());
      s.rawName = u"RAW_";
      s.binName = u"BIN_";
      s.logLim = 20;
      s.logHeader = u"#";
      s.linefeed = 20;
      s.cmd = u"12,34,56,78,90";
    });
  }
  void TearDown() override { dlg.OnDisconnect(); }

  // Gives another window core the settings of this one.
  void CopySettingsTo(DlgCore& other) const {
    other.SetStartValues();
    other.LoadSettings(dlg.CurrentSettings());
  }

  void Connect(std::uint32_t step_ms) {
    ChangeSettings(dlg, [&](Settings& s) { s.step = step_ms; });
    dlg.OnConnect();
    ASSERT_TRUE(dlg.IsConnected()) << "messages: " << view.Messages().size();
  }

  void SetCommandText(const std::u16string& text) { dlg.m_shared.StoreBoundText(IDC_CMD, text); }

  // Puts a list in place as the loader does, sent in auto mode.
  void SetList(const std::vector<std::vector<std::uint8_t>>& lines, bool loop, bool crc) {
    PutAutoList(dlg, lines, loop, crc);
  }

  // Ends auto mode and reads at the device until the ticks have nothing more on the way; the
  // count of bytes read. Bytes left unread at disconnecting would be discarded with the port.
  std::size_t StopListAndDrain() {
    dlg.OnManualMode();
    std::size_t read = 0;
    for (std::size_t got; (got = pty.ReadExactly(1 << 20, std::chrono::milliseconds(300)).size()) != 0;) {
      read += got;
    }
    return read;
  }

  // Waits until pred holds, at most a generous time; returns whether it did.
  template <typename Pred>
  static bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  TempFolder logs;
  PtyPair pty;
  FakeView view;
  DlgCore dlg{view};
};

// The same, with the clock at 2024-03-01 14:05:09: the logs are RAW_20240301140509.csv and so on.
class ConnectedAtFixedClock : public ConnectedFixture {
 protected:
  void SetUp() override {
    ConnectedFixture::SetUp();
    SetClockForTesting([] {
      std::tm t{};
      t.tm_year = 2024 - 1900;
      t.tm_mon = 2;
      t.tm_mday = 1;
      t.tm_hour = 14;
      t.tm_min = 5;
      t.tm_sec = 9;
      return t;
    });
  }
  void TearDown() override {
    ConnectedFixture::TearDown();
    SetClockForTesting({});
  }
};

}  // namespace vor::test
