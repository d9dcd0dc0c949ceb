// Connecting to something that is no usable serial port on Windows: what the operator is told.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "support/dlg_state.h"
#include "support/fake_view.h"

namespace vor::test {
namespace {

// Tries to connect a fresh core to the named port, checks that nothing stays open or connected and
// that pane 1 was never written, and returns the text of the single message box. Any other number
// of boxes comes back as a count in parentheses, which then fails the caller's comparison.
std::u16string ConnectFailure(const std::u16string& port) {
  FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  ChangeSettings(dlg, [&](Settings& s) { s.port = port; });
  dlg.OnConnect();
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_FALSE(dlg.m_hComm.IsOpen());
  EXPECT_TRUE(view.PaneHistory(1).empty());
  const auto messages = view.Messages();
  return messages.size() == 1 ? messages[0].text : u"(" + FromUtf8(std::to_string(messages.size())) + u" messages)";
}

TEST(ConnectionPortFailure, MissingPortNamesDeviceAndTheSystemsReason) {
  EXPECT_EQ(ConnectFailure(u"COM251"),
            FormatText("シリアルポートを開くことが出来ませんでした\nError code: %d\n", static_cast<int>(ERROR_FILE_NOT_FOUND)) +
                FromUtf8("\\\\.\\COM251: " + FileErrorText(ERROR_FILE_NOT_FOUND)));
}

TEST(ConnectionPortFailure, DeviceThatIsNoSerialPort) {
  // NUL can be opened, so the refusal comes from the later timeout setup.
  EXPECT_EQ(ConnectFailure(u"NUL"), u"タイムアウト設定に失敗しました\n\\\\.\\NUL: シリアルポートではありません");
}

}  // namespace
}  // namespace vor::test
