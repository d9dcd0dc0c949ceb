// A list that carries expected answers ("#>" lines) is, for the window, the same list without
// them: it loads, goes out and is logged alike.
#include <regex>
#include <string>

#include "connected_window_fixture.h"

namespace vor::test {
namespace {

struct RunSeen {
  QString loaded;       // pane 0 after the load
  QString line_shown;   // the line box once the list has ended
  Bytes device;         // what the device received
  std::string raw;      // the logs, clock texts and stamps blanked out
  std::string bin;
};

std::string WithoutStamps(const std::string& log) {
  static const std::regex stamp(R"(\d+\.\d{6},\d\d:\d\d:\d\d,)");
  return std::regex_replace(log, stamp, "S,");
}

class ExpectationLinesTest : public ConnectedWindowTest {
 protected:
  // One connection that sends the list once, the device answering OK to every line but the
  // second; its logs go to a folder of their own.
  RunSeen Run(const std::string& name, const std::string& list) {
    RunSeen seen;
    TempFolder& folder = name == "plain.cmd" ? plain_logs_ : expecting_logs_;
    // Lines far apart, so that every answer comes before the next line goes out.
    ChangeSettings(Dlg(), [&](Settings& s) {
      s.logPath = FromUtf8(folder.path());
      s.step = 200;
    });
    Connect();
    LoadThroughDialog(WriteListFile(name, list));
    seen.loaded = Pane(0);
    if (Button(IDC_LOOP)->isChecked()) Click(IDC_LOOP);
    Click(IDC_AUTO_MODE);
    for (std::size_t n : {2u, 1u, 3u}) {
      const Bytes command = DeviceReceives(n);
      seen.device.insert(seen.device.end(), command.begin(), command.end());
      if (n != 1) {
        EXPECT_TRUE(pty_.Write({'O', 'K'}));
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return Dlg().m_shared.Values().cmd_index == 3u; }));
    EXPECT_TRUE(WaitUntil([&] { return Text(IDC_CMD_LINE) == QStringLiteral("3"); }));
    seen.line_shown = Text(IDC_CMD_LINE);
    // Both answers logged before the logs close.
    EXPECT_TRUE(WaitUntil([&] {
      return WithoutStamps(ReadFileBytes(ToUtf8(Dlg().BinFile()))) == "S,OKS,S,OK";
    }));
    Disconnect();
    seen.raw = WithoutStamps(ReadFileBytes(ToUtf8(Dlg().RawFile())));
    seen.bin = WithoutStamps(ReadFileBytes(ToUtf8(Dlg().BinFile())));
    return seen;
  }

  TempFolder plain_logs_;
  TempFolder expecting_logs_;
};

TEST_F(ExpectationLinesTest, AListWithExpectedAnswersLoadsRunsAndLogsAsTheSameListWithout) {
  const RunSeen plain = Run("plain.cmd", "# three lines\r\n01,02\r\n03\r\n04,05,06\r\n");
  const RunSeen expecting =
      Run("expecting.cmd",
          "#> 4F,4B\r\n# three lines\r\n01,02\r\n#> 4F,4B within 20\r\n03\r\n#> -\r\n"
          "04,05,06\r\n#> 4F,*\r\n");
  EXPECT_EQ(plain.loaded, QStringLiteral(u"コマンドリストを読み込みました  行数:3"));
  EXPECT_EQ(expecting.loaded, plain.loaded);
  EXPECT_EQ(plain.line_shown, QStringLiteral("3"));
  EXPECT_EQ(expecting.line_shown, plain.line_shown);
  EXPECT_EQ(plain.device, (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
  EXPECT_EQ(expecting.device, plain.device);
  EXPECT_EQ(plain.raw, "#\r\nS,CMD,\x01 \x02S,CMD,\x03S,CMD,\x04 \x05 \x06");
  EXPECT_EQ(expecting.raw, plain.raw);
  EXPECT_EQ(plain.bin, "S,OKS,S,OK");
  EXPECT_EQ(expecting.bin, plain.bin);
}

}  // namespace
}  // namespace vor::test
