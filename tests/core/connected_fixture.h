#pragma once
// A window state wired to a pseudo-terminal that plays the device, with logs in a fresh folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "app/text.h"
#include "support/temp_folder.h"
#include "support/fake_view.h"
#include "support/pty_pair.h"

namespace vor::test {

class ConnectedFixture : public testing::Test {
 protected:
  void SetUp() override {
    dlg.SetStartValues();
    dlg.m_strPort = FromUtf8(pty.SlavePath());
    dlg.m_dwBaudRate = 9600;
    dlg.m_byParity = 0;
    dlg.m_nStopBit = 1;
    dlg.m_byFPar = 0;
    dlg.m_byByteSize = 8;
    dlg.m_uStep = 1000;
    dlg.m_strLogPath = FromUtf8(logs.path());
    dlg.m_strRawName = u"RAW_";
    dlg.m_strBinName = u"BIN_";
    dlg.m_nLogLim = 20;
    dlg.m_strLogHeader = u"#";
    dlg.m_nLinefeed = 20;
    dlg.m_strCmd = u"12,34,56,78,90";
  }
  void TearDown() override { dlg.OnDisconnect(); }

  // Gives another window core the port, line and log settings of this one.
  void CopySettingsTo(DlgCore& other) const {
    other.SetStartValues();
    other.m_strPort = dlg.m_strPort;
    other.m_dwBaudRate = dlg.m_dwBaudRate;
    other.m_byByteSize = dlg.m_byByteSize;
    other.m_nStopBit = dlg.m_nStopBit;
    other.m_strLogPath = dlg.m_strLogPath;
    other.m_strRawName = dlg.m_strRawName;
    other.m_strBinName = dlg.m_strBinName;
    other.m_strLogHeader = dlg.m_strLogHeader;
  }

  void Connect(std::uint32_t step_ms) {
    dlg.m_uStep = step_ms;
    dlg.OnConnect();
    ASSERT_EQ(dlg.m_bConnected, 1) << "messages: " << view.Messages().size();
  }

  void SetCommandText(const std::u16string& text) {
    PiLock hold(dlg.m_lock);
    dlg.m_strCmd = text;
  }

  // Puts a list in place as the loader does.
  void SetList(const std::vector<std::vector<std::uint8_t>>& lines, bool loop, bool crc) {
    PiLock hold(dlg.m_lock);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::copy(lines[i].begin(), lines[i].end(), dlg.m_byCmdList[i].begin());
      dlg.m_byCmdLen[i] = static_cast<std::uint8_t>(lines[i].size());
    }
    dlg.m_nCmdCount = static_cast<std::uint32_t>(lines.size());
    dlg.m_nCmdIndex = 0;
    dlg.m_bLoop = loop ? 1 : 0;
    dlg.m_bAddCrc = crc ? 1 : 0;
    dlg.m_strCmdFile = u"list.cmd";
    dlg.m_nMode = 1;
    dlg.m_bAutoMode = 1;
  }

  // Ends auto mode and reads at the device until the ticks have nothing more on the way; the
  // count of bytes read. Bytes left unread at disconnecting would be discarded with the port.
  std::size_t StopListAndDrain() {
    {
      PiLock hold(dlg.m_lock);
      dlg.m_bAutoMode = 0;
    }
    std::size_t read = 0;
    for (std::size_t got; (got = pty.ReadExactly(1 << 20, std::chrono::milliseconds(300)).size()) != 0;) {
      read += got;
    }
    return read;
  }

  // A member the tick shares, read under the lock.
  template <typename T>
  T Shared(const T& member) {
    PiLock hold(dlg.m_lock);
    return member;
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

}  // namespace vor::test
