// Connecting and disconnecting against a pseudo-terminal that plays the device.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/connected_fixture.h"
#include "platform/file_system.h"
#include "platform/periodic_timer.h"
#include "support/os_expectations.h"
#include "support/process_cpu.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

class ConnectionTest : public ConnectedFixture {};

TEST_F(ConnectionTest, ConnectShowsPortAndLogMessageAndReceives) {
  Connect(1000);
  EXPECT_EQ(view.Pane(1), dlg.CurrentSettings().port);
  EXPECT_EQ(view.PaneHistory(0).front(), dlg.CurrentSettings().port + u"に接続しました");
  EXPECT_EQ(view.Pane(0).rfind(u"ログファイルを生成しました．", 0), 0u);
  EXPECT_TRUE(view.Messages().empty());

  ASSERT_TRUE(pty.Write({'O', 'K', 0x00, 'Z'}));
  EXPECT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW) == u"Z "; }));
}

TEST_F(ConnectionTest, ConnectingTwiceKeepsOneConnection) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  Connect(1000);
  const auto* receiver = dlg.m_connection.m_pRecvThread.get();
  const auto panes = view.PaneHistory(0).size();
  dlg.OnConnect();
  EXPECT_EQ(dlg.m_connection.m_pRecvThread.get(), receiver);
  EXPECT_EQ(view.PaneHistory(0).size(), panes);
  EXPECT_TRUE(view.Messages().empty());
}

TEST_F(ConnectionTest, DisconnectShowsTextsAndDisconnectedDoesNothing) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  dlg.OnDisconnect();
  EXPECT_TRUE(view.PaneHistory(0).empty());
  EXPECT_EQ(view.UpdateDataCalls(false), 0);

  Connect(1000);
  const auto started = std::chrono::steady_clock::now();
  dlg.OnDisconnect();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_EQ(view.Pane(0), dlg.CurrentSettings().port + u"を切断しました");
  EXPECT_EQ(view.Pane(1), u"未接続");
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_EQ(dlg.m_connection.m_pRecvThread, nullptr);
  EXPECT_FALSE(dlg.m_hStopEvent.load());
  EXPECT_FALSE(dlg.m_hComm.IsOpen());
  EXPECT_EQ(view.UpdateDataCalls(false), 1);
}

TEST_F(ConnectionTest, ReconnectingStartsANewReceiverThatContinuesTheView) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  Connect(1000);
  ASSERT_TRUE(pty.Write({'A'}));
  ASSERT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW) == u"A "; }));
  dlg.OnDisconnect();
  Connect(1000);
  ASSERT_NE(dlg.m_connection.m_pRecvThread, nullptr);
  ASSERT_TRUE(pty.Write({'B'}));
  EXPECT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW) == u"BA "; }));
}

TEST_F(ConnectionTest, SecondOpenerFailsWithTheSystemErrorCode) {
  if (RunsUnderWine()) GTEST_SKIP() << "Wine lets a second program open a port that one holds";
  Connect(1000);
  FakeView other_view;
  DlgCore other(other_view);
  other.SetStartValues();
  ChangeSettings(other, [&](Settings& s) { s.port = dlg.CurrentSettings().port; });
  other.OnConnect();
  EXPECT_FALSE(other.IsConnected());
  ASSERT_EQ(other_view.Messages().size(), 1u);
  EXPECT_EQ(other_view.Messages()[0].text.rfind(
                FormatText("シリアルポートを開くことが出来ませんでした\nError code: %d\n", kErrorPortHeld),
                0),
            0u);
}

TEST_F(ConnectionTest, RejectedLineSettingsAreNamedAndTheConnectionGoesOn) {
  ChangeSettings(dlg, [&](Settings& s) { s.byteSize = 9; });
  Connect(1000);
  ASSERT_EQ(view.Messages().size(), 1u);
  EXPECT_NE(view.Messages()[0].text.find(u"BYTESIZE: 9 → "), std::u16string::npos);
  EXPECT_EQ(view.Messages()[0].icon, MessageIcon::Warning);
}

TEST_F(ConnectionTest, TickPeriodOutsideTheTimerRangeIsClampedAndShown) {
  struct Case {
    std::uint32_t step;
    std::uint32_t clamped;
    std::u16string message;
  };
  const Case cases[] = {
      {0, 1, u"データ取得間隔が小さすぎます。\n> 1 "},
      {5000000, 1000000, u"データ取得間隔が大きすぎます。\n< 1000000 "},
      // A negative Step in the settings file, as its bits reach the unsigned period.
      {static_cast<std::uint32_t>(-1), 1, u"データ取得間隔が小さすぎます。\n> 1 "},
      {0x80000000u, 1, u"データ取得間隔が小さすぎます。\n> 1 "},
      {0x7FFFFFFFu, 1000000, u"データ取得間隔が大きすぎます。\n< 1000000 "},
  };
  for (const Case& c : cases) {
    FakeView v;
    DlgCore d(v);
    CopySettingsTo(d);
    ChangeSettings(d, [&](Settings& s) { s.step = c.step; });
    d.OnConnect();
    ASSERT_TRUE(d.IsConnected());
    EXPECT_EQ(d.CurrentSettings().step, c.clamped);
    ASSERT_EQ(v.Messages().size(), 1u);
    EXPECT_EQ(v.Messages()[0].text, c.message);
    d.OnDisconnect();
    EXPECT_EQ(d.CurrentSettings().step, c.clamped);  // kept for the next connection
  }
}

// A connection whose ticks never come is no connection: the reason is told and everything that
// was started is undone, once.
TEST_F(ConnectionTest, TimerThatRefusesToStartIsToldAndTheConnectionIsNotMade) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  RefuseTimerStartsForTesting(kErrorNoResources);
  ChangeSettings(dlg, [&](Settings& s) { s.step = 10; });
  dlg.OnConnect();
  RefuseTimerStartsForTesting(0);
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_EQ(view.Pane(0), FromUtf8("タイマーを開始できませんでした．" + SystemErrorText(kErrorNoResources)) +
                              FormatText(" (Error code: %d)", kErrorNoResources));
  EXPECT_EQ(view.Pane(1), u"未接続");
  EXPECT_EQ(dlg.m_connection.m_pRecvThread, nullptr);
  EXPECT_FALSE(dlg.m_hComm.IsOpen());
  EXPECT_FALSE(dlg.m_logWriter.IsRunning());
  EXPECT_EQ(dlg.m_connection.m_uTimerID, 0u);
  EXPECT_EQ(dlg.m_connection.m_uResolutionBegun, 0u);
  // The port was given back: connecting works at once.
  Connect(10);
  EXPECT_EQ(dlg.m_connection.m_uTimerID, 1u);
  EXPECT_EQ(dlg.m_connection.m_uResolutionBegun, 10u);
}

// Every file in the folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

// A connection that is not made leaves no log: not in an empty folder (where it would leave a
// header and what the receiver took meanwhile), nor in logs of the same second that it would
// have continued; a retry then writes the one header.
TEST_F(ConnectionTest, RefusedConnectionLeavesTheLogFilesAsTheyWere) {
  const auto refused_connect = [&] {
    RefuseTimerStartsForTesting(kErrorNoResources);
    dlg.OnConnect();
    RefuseTimerStartsForTesting(0);
    ASSERT_FALSE(dlg.IsConnected());
  };
  ASSERT_TRUE(pty.Write({'A', 'B'}));
  refused_connect();
  EXPECT_TRUE(FolderContents(logs.path()).empty());

  Connect(1000);
  ASSERT_TRUE(pty.Write({'C'}));
  ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(ToUtf8(dlg.BinFile())).find('C') != std::string::npos; }));
  dlg.OnDisconnect();
  const auto made = FolderContents(logs.path());
  ASSERT_EQ(made.size(), 2u);
  ASSERT_TRUE(pty.Write({'D'}));
  refused_connect();  // within the same second, or in the next: either way nothing is left
  EXPECT_EQ(FolderContents(logs.path()), made);

  TempFolder fresh;
  ChangeSettings(dlg, [&](Settings& s) { s.logPath = FromUtf8(fresh.path()); });
  refused_connect();
  Connect(1000);
  dlg.OnDisconnect();
  const auto retried = FolderContents(fresh.path());
  ASSERT_EQ(retried.size(), 2u);
  EXPECT_EQ(ReadFileBytes(ToUtf8(dlg.RawFile())), "#\r\n");
}

// The first ticks of a connection may run before its start returns (a busy processor): they
// measure from this connection's start, not from the one before.
TEST_F(ConnectionTest, TicksBeforeTheTimersStartReturnsMeasureFromThisConnection) {
  Connect(1000);
  dlg.OnDisconnect();
  std::this_thread::sleep_for(milliseconds(1100));  // and a new pair of logs
  SetList({{0x01}}, true, false);
  DelayTimerStartReturnsForTesting(30);
  ChangeSettings(dlg, [&](Settings& s) { s.step = 1; });
  dlg.OnConnect();
  DelayTimerStartReturnsForTesting(0);
  ASSERT_TRUE(dlg.IsConnected());
  ASSERT_GT(StopListAndDrain(), 0u);
  dlg.OnDisconnect();

  const std::string raw = ReadFileBytes(ToUtf8(dlg.RawFile()));
  ASSERT_EQ(raw.rfind("#\r\n", 0), 0u);
  std::vector<double> elapsed_s;
  // A record is "elapsed,clock,CMD," and the one byte of the line.
  for (std::size_t at = 3; at < raw.size();) {
    elapsed_s.push_back(std::strtod(raw.c_str() + at, nullptr));
    const std::size_t cmd = raw.find(",CMD,", at);
    ASSERT_NE(cmd, std::string::npos);
    at = cmd + 6;
  }
  ASSERT_FALSE(elapsed_s.empty());
  EXPECT_LT(*std::max_element(elapsed_s.begin(), elapsed_s.end()), 1.0)
      << "first record's elapsed seconds " << elapsed_s.front();
  EXPECT_TRUE(std::is_sorted(elapsed_s.begin(), elapsed_s.end()));
}

// The close operations and the destructors all tear down; whatever runs second undoes nothing
// twice and the object no longer says connected.
TEST_F(ConnectionTest, TeardownRunsOnceWhateverCallsItAgain) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  Connect(10);
  dlg.TearDownConnection();
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_EQ(dlg.m_connection.m_uResolutionBegun, 0u);
  EXPECT_FALSE(dlg.m_hComm.IsOpen());
  const auto panes = view.PaneHistory(0).size();
  dlg.TearDownConnection();
  dlg.OnDisconnect();
  EXPECT_EQ(view.PaneHistory(0).size(), panes);
  Connect(10);  // and the port can be had again
}

TEST_F(ConnectionTest, VanishedDeviceIsReportedOnceWithoutSpinning) {
  dlg.m_connection.m_windowThread.Claim();  // the test is the window's thread
  Connect(1000);
  pty.CloseMaster();
  ASSERT_TRUE(WaitFor([&] { return view.Pane(0).find(u"応答しなくなりました") != std::u16string::npos; }));
  const double cpu_before = ProcessCpuSeconds();
  std::this_thread::sleep_for(milliseconds(1000));
  // A spinning receiver would burn the whole second.
  EXPECT_LT(ProcessCpuSeconds() - cpu_before, 0.3);
  std::size_t reports = 0;
  for (const auto& text : view.PaneHistory(0)) {
    reports += text.find(u"応答しなくなりました") != std::u16string::npos;
  }
  EXPECT_EQ(reports, 1u);
  dlg.OnDisconnect();
  EXPECT_EQ(view.Pane(1), u"未接続");
  EXPECT_EQ(dlg.m_connection.m_pRecvThread, nullptr);
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

// A device that floods from the instant the port opens, with ticks at the smallest period:
// nothing of the connection's first moments may miss the logs.
TEST_F(ConnectionTest, LogsHoldEverythingFromTheFirstInstant) {
  constexpr std::size_t kFlood = 20000;
  std::vector<std::uint8_t> flood(kFlood, 'A');
  ASSERT_TRUE(pty.Write(std::vector<std::uint8_t>(flood.begin(), flood.begin() + 2000)));
  SetList({{0x01}}, true, false);
  Connect(1);
  std::vector<std::uint8_t> rest(flood.begin() + 2000, flood.end());
  rest.push_back('Z');
  ASSERT_TRUE(pty.Write(rest));
  ASSERT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW).rfind(u"Z", 0) == 0; }));
  // On a loaded machine the flood can be read before the first tick: wait for a command to go out.
  ASSERT_EQ(pty.ReadExactly(1, std::chrono::seconds(5)).size(), 1u);
  const std::size_t sent = 1 + StopListAndDrain();
  dlg.OnDisconnect();

  const std::string bin = ReadFileBytes(ToUtf8(dlg.BinFile()));
  EXPECT_EQ(static_cast<std::size_t>(std::count(bin.begin(), bin.end(), 'A')), kFlood);
  EXPECT_EQ(std::count(bin.begin(), bin.end(), 'Z'), 1);
  const std::string raw = ReadFileBytes(ToUtf8(dlg.RawFile()));
  std::size_t records = 0;
  for (std::size_t at = raw.find(",CMD,"); at != std::string::npos; at = raw.find(",CMD,", at + 1)) {
    ++records;
  }
  EXPECT_EQ(records, sent);
  EXPECT_EQ(raw.substr(0, 3), "#\r\n");
}

}  // namespace
}  // namespace vor::test
