// The manual send and the tick, seen at the device end and in the logs.
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <regex>

#include "core/connected_fixture.h"
#include "log/now_text.h"
#include "support/os_expectations.h"
#include "tx/write_report.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

class TransmissionTest : public ConnectedAtFixedClock {
 protected:
  std::string RawLog() const { return ReadFileBytes(logs.path() + "/RAW_20240301140509.csv"); }
  std::string BinLog() const { return ReadFileBytes(logs.path() + "/BIN_20240301140509.csv"); }

  // Nothing more arrives at the device for a while.
  void ExpectSilence(milliseconds wait) { EXPECT_EQ(pty.ReadExactly(1, wait), Bytes{}); }

  bool PaneShowed(const std::u16string& text) const {
    const auto history = view.PaneHistory(0);
    return std::find(history.begin(), history.end(), text) != history.end();
  }

  std::size_t TicksShown() const { return view.ControlHistory(IDC_INTERVAL).size(); }
  void WaitTicks(std::size_t n) {
    const std::size_t until = TicksShown() + n;
    ASSERT_TRUE(WaitFor([&] { return TicksShown() >= until; }));
  }
};

TEST_F(TransmissionTest, ManualCommandGoesOutOnTheNextTickAndIsLoggedAtThePress) {
  Connect(1000);
  SetCommandText(u"31,32,33");
  dlg.OnSend();  // before the first tick: elapsed is still 0
  EXPECT_EQ(view.Pane(0), u"1 2 3を送信しました");
  EXPECT_EQ(dlg.m_shared.Values().tx_len, 3);
  EXPECT_EQ(dlg.m_shared.Values().tx_pending, 1);
  EXPECT_EQ(pty.ReadExactly(3, milliseconds(3000)), (Bytes{0x31, 0x32, 0x33}));
  ASSERT_TRUE(WaitFor([&] { return dlg.m_shared.Values().tx_pending == 0; }));
  // The tick reports nothing of a manual command.
  EXPECT_EQ(view.Pane(0), u"1 2 3を送信しました");
  dlg.OnDisconnect();
  EXPECT_EQ(RawLog(), "#\r\n0.000000,14:05:09,CMD,1 2 3");
  EXPECT_EQ(BinLog(), "0.000000,14:05:09,");
}

TEST_F(TransmissionTest, NotConnectedSendDoesNothing) {
  dlg.OnSend();
  EXPECT_EQ(dlg.m_shared.Values().tx_pending, 0);
  EXPECT_TRUE(view.PaneHistory(0).empty());
  EXPECT_EQ(view.UpdateDataCalls(true), 1);
}

TEST_F(TransmissionTest, TwoPressesWithinOnePeriodSendTheSecondOnlyAndLogBoth) {
  Connect(1000);
  SetCommandText(u"41");
  dlg.OnSend();
  SetCommandText(u"42,43");
  dlg.OnSend();
  EXPECT_EQ(pty.ReadExactly(2, milliseconds(3000)), (Bytes{0x42, 0x43}));
  ExpectSilence(milliseconds(300));
  dlg.OnDisconnect();
  EXPECT_EQ(RawLog(), "#\r\n0.000000,14:05:09,CMD,A0.000000,14:05:09,CMD,B C");
}

TEST_F(TransmissionTest, RefusedCommandLeavesTheStagingAlone) {
  Connect(1000);
  SetCommandText(u"41");
  dlg.OnSend();
  std::u16string long_command = u"51";
  for (int i = 1; i < 300; ++i) long_command += u",51";
  SetCommandText(long_command);
  dlg.OnSend();
  ASSERT_EQ(view.Messages().size(), 1u);
  EXPECT_EQ(view.Messages()[0].text,
            u"最大コマンドByte数を超えました．コマンドByte数を減らしてください.");
  EXPECT_EQ(view.Pane(0), u"Aを送信しました");
  EXPECT_EQ(pty.ReadExactly(1, milliseconds(3000)), Bytes{0x41});
  ExpectSilence(milliseconds(300));
}

TEST_F(TransmissionTest, StagingWaitingAtDisconnectGoesOutAfterReconnecting) {
  Connect(1000);
  SetCommandText(u"7E,00,7F");
  dlg.OnSend();
  dlg.OnDisconnect();
  EXPECT_EQ(dlg.m_shared.Values().tx_pending, 1);
  ExpectSilence(milliseconds(100));
  Connect(50);
  EXPECT_EQ(pty.ReadExactly(3, milliseconds(3000)), (Bytes{0x7E, 0x00, 0x7F}));
}

// A tick may run after the teardown has aborted the port's writes and before the timer stops.
TEST_F(TransmissionTest, TickAfterTheAbortOfDisconnectingSendsLogsAndCountsNothing) {
  SetList({{0x01}, {0x02}}, false, false);
  Connect(1000000);
  dlg.m_hComm.AbortWrites();
  dlg.m_tick.m_tickThread.Claim();  // the test plays a late tick
  dlg.OnTimerTick();
  EXPECT_EQ(dlg.m_shared.Values().cmd_index, 0u);
  SetCommandText(u"7E");
  dlg.OnSend();
  dlg.OnTimerTick();
  EXPECT_EQ(dlg.m_shared.Values().tx_pending, 1);
  dlg.OnDisconnect();
  // Only the manual send's own records, made when it was staged.
  EXPECT_TRUE(std::regex_match(RawLog(), std::regex(R"(#\r\n\d+\.\d{6},14:05:09,CMD,~)")))
      << RawLog();
  EXPECT_EQ(view.Control(IDC_CMD_LINE), u"");
}

TEST_F(TransmissionTest, EmptyCommandStagesAWriteOfNothing) {
  Connect(1000);
  SetCommandText(u"");
  dlg.OnSend();
  EXPECT_EQ(view.Pane(0), u"を送信しました");
  EXPECT_EQ(dlg.m_shared.Values().tx_len, 0);
  ASSERT_TRUE(WaitFor([&] { return dlg.m_shared.Values().tx_pending == 0; }));
  ExpectSilence(milliseconds(100));
}

TEST_F(TransmissionTest, AutoModeWithLoopRepeatsTheListAndCountsLines) {
  SetList({{0x01}, {0x02, 0x02}, {0x03, 0x03, 0x03}}, true, false);
  Connect(10);
  EXPECT_EQ(pty.ReadExactly(12, milliseconds(3000)),
            (Bytes{1, 2, 2, 3, 3, 3, 1, 2, 2, 3, 3, 3}));
  dlg.OnDisconnect();
  const auto lines = view.ControlHistory(IDC_CMD_LINE);
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::u16string> first(lines.begin(), lines.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::u16string>{u"1", u"2", u"3", u"1", u"2", u"3"}));
  EXPECT_TRUE(PaneShowed(u"\u0002 \u0002を送信[AUTO]しました"));
}

TEST_F(TransmissionTest, AutoModeWithoutLoopStopsAtTheEnd) {
  SetList({{0x01}, {0x02}, {0x03}}, false, false);
  Connect(10);
  EXPECT_EQ(pty.ReadExactly(3, milliseconds(3000)), (Bytes{1, 2, 3}));
  WaitTicks(5);
  ExpectSilence(milliseconds(100));
  EXPECT_EQ(view.Control(IDC_CMD_LINE), u"3");
  EXPECT_EQ(dlg.m_shared.Values().cmd_index, 3u);
  // The interval display goes on while nothing is sent.
  EXPECT_TRUE(std::regex_match(ToUtf8(view.Control(IDC_INTERVAL)), std::regex(R"(\d+\.\d)")));
  dlg.OnDisconnect();
  // Three command records, each followed by its stamp in the BIN log.
  const std::regex raw(R"(#\r\n(\d+\.\d{6},14:05:09,CMD,.){3})");
  EXPECT_TRUE(std::regex_match(RawLog(), raw)) << RawLog();
  const std::regex bin(R"((\d+\.\d{6},14:05:09,){3})");
  EXPECT_TRUE(std::regex_match(BinLog(), bin)) << BinLog();
}

TEST_F(TransmissionTest, CrcIsAppendedLowByteFirst) {
  Bytes long_line(255);
  for (std::size_t i = 0; i < long_line.size(); ++i) long_line[i] = static_cast<std::uint8_t>(i);
  SetList({{0x12, 0x34}, {}, long_line}, false, true);
  Connect(10);
  EXPECT_EQ(pty.ReadExactly(4, milliseconds(3000)), (Bytes{0x12, 0x34, 0x3E, 0x21}));
  EXPECT_EQ(pty.ReadExactly(2, milliseconds(3000)), (Bytes{0xFF, 0xFF}));
  const Bytes got = pty.ReadExactly(257, milliseconds(3000));
  ASSERT_EQ(got.size(), 257u);
  EXPECT_TRUE(std::equal(long_line.begin(), long_line.end(), got.begin()));
  // The texts are made on the log writer's thread, a batch after the write.
  EXPECT_TRUE(WaitFor([&] { return PaneShowed(u"\u0012 4 > !を送信[AUTO]しました"); }));
}

TEST_F(TransmissionTest, ManualCommandTakesOneTicksPlaceInTheList) {
  SetList({{0x01}, {0x02}, {0x03}}, false, false);
  Connect(200);
  EXPECT_EQ(pty.ReadExactly(1, milliseconds(3000)), Bytes{0x01});
  SetCommandText(u"AA");
  dlg.OnSend();
  EXPECT_EQ(pty.ReadExactly(3, milliseconds(3000)), (Bytes{0xAA, 0x02, 0x03}));
}

TEST_F(TransmissionTest, UntickingCrcChangesTheNextLineWithoutAHandler) {
  SetList({{0x12, 0x34}}, true, true);
  Connect(20);
  EXPECT_EQ(pty.ReadExactly(4, milliseconds(3000)), (Bytes{0x12, 0x34, 0x3E, 0x21}));
  dlg.m_shared.StoreBoundCheck(IDC_ADD_CRC, 0);
  WaitTicks(2);
  pty.ReadExactly(1000, milliseconds(50));  // whatever went out before the change took
  EXPECT_EQ(pty.ReadExactly(4, milliseconds(3000)), (Bytes{0x12, 0x34, 0x12, 0x34}));
}

TEST_F(TransmissionTest, EmptyListSendsNothing) {
  SetList({}, true, true);
  Connect(10);
  WaitTicks(5);
  ExpectSilence(milliseconds(50));
}

// A write that finds the device gone is no transmission: no failure text, no record.
TEST_F(TransmissionTest, WriteToAVanishedDeviceIsNeitherReportedAsSentNorLogged) {
  SetList({{0x01}, {0x02}}, true, false);
  Connect(20);
  EXPECT_EQ(pty.ReadExactly(1, milliseconds(3000)), Bytes{0x01});
  pty.CloseMaster();
  ASSERT_TRUE(WaitFor([&] {
    return view.Pane(0).find(u"応答しなくなりました") != std::u16string::npos;
  })) << ToUtf8(view.Pane(0));
  std::this_thread::sleep_for(milliseconds(200));
  dlg.OnDisconnect();
  EXPECT_FALSE(PaneShowed(FormatText("送信に失敗しました．1Byte中0Byteを送信しました (Error code: %d)",
                                     kErrorDeviceGone)));
  EXPECT_NE(RawLog().find(",14:05:09,CMD,\x01"), std::string::npos);
  const std::regex empty_record(R"(\d+\.\d{6},14:05:09,CMD,(\d|$))");
  EXPECT_FALSE(std::regex_search(RawLog(), empty_record)) << RawLog();
}

// Bytes the command records of the RAW log say went out (all lines without 00 bytes).
std::size_t LoggedBytes(const std::string& raw) {
  std::size_t bytes = 0;
  const std::string mark = ",14:05:09,CMD,";
  for (std::size_t at = raw.find(mark); at != std::string::npos;) {
    const std::size_t text = at + mark.size();
    const std::size_t next = raw.find(mark, text);
    // The text ends where the next record's elapsed seconds begin.
    std::size_t end = next == std::string::npos ? raw.size() : raw.rfind(',', next - 1);
    if (next != std::string::npos) {
      end = raw.find_last_not_of("0123456789.", next - 1) + 1;
    }
    if (end > text) bytes += (end - text + 1) / 2;
    at = next;
  }
  return bytes;
}

TEST_F(TransmissionTest, WritesThatTimeOutPartWayAreLoggedAsTheBytesThatWentOut) {
  Bytes line(255, 'Q');
  SetList({line}, true, false);
  Connect(1);
  // The device stops reading: the line fills up and the writes run into their time-out.
  std::this_thread::sleep_for(milliseconds(4000));
  const std::size_t received = StopListAndDrain();
  dlg.OnDisconnect();
  const auto panes = view.PaneHistory(0);
  EXPECT_TRUE(std::any_of(panes.begin(), panes.end(), [](const std::u16string& t) {
    return t.find(u"送信に失敗しました") == 0;
  }));
  EXPECT_EQ(LoggedBytes(RawLog()), received);
}

TEST_F(TransmissionTest, TickWhoseListWasReplacedDuringItsWriteShowsNothingOfIt) {
  SetList({Bytes(255, 'Q')}, true, false);
  Connect(1);
  // The device stops reading, so a tick is held in its write while a new list is loaded.
  std::this_thread::sleep_for(milliseconds(500));
  const std::string list_path = logs.path() + "/new.cmd";
  {
    std::FILE* f = std::fopen(list_path.c_str(), "wb");
    std::fputs("01\n02\n", f);
    std::fclose(f);
  }
  view.SetNextChoice(list_path);
  dlg.OnBrowseCmdFile();
  const std::u16string loaded = u"コマンドリストを読み込みました  行数:2";
  ASSERT_EQ(view.Pane(0), loaded);
  // The device reads again; the held tick ends its write.
  while (!pty.ReadExactly(1 << 20, milliseconds(300)).empty()) {
  }
  WaitTicks(3);
  EXPECT_EQ(view.Pane(0), loaded);
  EXPECT_EQ(view.Control(IDC_CMD_LINE), u"1");
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

TEST_F(TransmissionTest, SkippedDeadlinesAreShownOnTheIntervalAndAtDisconnect) {
  SetList({Bytes(255, 'Q')}, true, false);
  Connect(1);
  // The device stops reading: a tick is held in its write far beyond its period.
  std::this_thread::sleep_for(milliseconds(1000));
  StopListAndDrain();
  WaitTicks(2);
  const std::string tip = ToUtf8(view.Tip(IDC_INTERVAL));
  ASSERT_EQ(tip.rfind("スキップした周期: ", 0), 0u) << tip;
  EXPECT_GT(std::stoull(tip.substr(std::string("スキップした周期: ").size())), 100u);
  dlg.OnDisconnect();
  EXPECT_EQ(view.Pane(0), dlg.CurrentSettings().port + FormatText("を切断しました．スキップした周期: %llu",
                                                     static_cast<unsigned long long>(
                                                         dlg.m_timer.SkippedDeadlines())));
}

TEST_F(TransmissionTest, NoSkippedDeadlinesNoLineAtDisconnect) {
  Connect(100);
  WaitTicks(2);
  // The tick got what its timer's thread asked for, and the tip says which.
  const ThreadScheduling got = dlg.m_timer.Scheduling();
  EXPECT_NE(got.policy, ThreadScheduling::Policy::kUnknown);
  EXPECT_EQ(view.Tip(IDC_INTERVAL), IntervalTipText(0, got));
  dlg.OnDisconnect();
  EXPECT_EQ(view.Pane(0), dlg.CurrentSettings().port + u"を切断しました");
}

}  // namespace
}  // namespace vor::test
