// A device that goes away while the list runs and a flood arrives: the sending stops, the
// operator is told once and keeps being told, and the logs end where the device went.
#include <algorithm>
#include <cerrno>
#include <atomic>
#include <regex>

#include "core/connected_fixture.h"
#include "support/process_cpu.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kFirstLine = 0x10;
constexpr char16_t kGone[] = u"が応答しなくなりました (Error code: ";

// Lines of one byte each, 10 to 1F, so the byte tells the line.
std::vector<Bytes> SixteenLines() {
  std::vector<Bytes> lines;
  for (std::uint8_t i = 0; i < 16; ++i) lines.push_back({static_cast<std::uint8_t>(kFirstLine + i)});
  return lines;
}

std::size_t Count(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class DeviceGoneTest : public ConnectedFixture, public testing::WithParamInterface<std::uint32_t> {
 protected:
  // Floods the program and reads what it sends, until told to stop; then the device vanishes.
  void FloodThenVanish(milliseconds flood_for) {
    std::atomic<bool> stop{false};
    std::thread device([&] {
      const Bytes chunk(256, 'A');
      while (!stop.load()) {
        ASSERT_TRUE(pty.Write(chunk));
        const Bytes got = pty.ReadExactly(1 << 16, milliseconds(1));
        device_read_.insert(device_read_.end(), got.begin(), got.end());
      }
    });
    std::this_thread::sleep_for(flood_for);
    stop = true;
    device.join();
    pty.CloseMaster();
  }

  bool PaneSaysGone() const { return view.Pane(0).find(kGone) != std::u16string::npos; }

  std::size_t FileSize(const std::u16string& path) const { return ReadFileBytes(ToUtf8(path)).size(); }

  Bytes device_read_;
};

TEST_P(DeviceGoneTest, SendingStopsTheOperatorIsToldOnceAndTheLogsEndWhereTheDeviceWent) {
  // Never cleared: m_nRxCount counts every byte received.
  ChangeSettings(dlg, [&](Settings& s) { s.logLim = -1; });
  SetList(SixteenLines(), true, false);
  Connect(GetParam());
  FloodThenVanish(milliseconds(500));
  const auto vanished = Clock::now();
  ASSERT_TRUE(WaitFor([&] { return PaneSaysGone(); })) << ToUtf8(view.Pane(0));
  RecordProperty("ms_to_message",
                 static_cast<int>(std::chrono::duration_cast<milliseconds>(Clock::now() - vanished).count()));
  const std::u16string message = view.Pane(0);
  EXPECT_EQ(message.rfind(dlg.CurrentSettings().port + kGone, 0), 0u) << ToUtf8(message);

  // The window's thread stops the timer and shows the one box.
  ASSERT_TRUE(WaitFor([&] { return view.PostedWaiting() != 0; }));
  EXPECT_EQ(view.RunPosted(), 1u);
  const auto boxes = view.Messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(message + u"\n", 0), 0u) << ToUtf8(boxes[0].text);
  EXPECT_NE(boxes[0].text.find(u"切断"), std::u16string::npos);
  EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);

  // Nothing replaces the message, nothing more is logged, nothing runs.
  std::this_thread::sleep_for(milliseconds(2000));
  const auto panes = view.PaneHistory(0);
  const auto first = std::find(panes.begin(), panes.end(), message);
  EXPECT_TRUE(std::all_of(first, panes.end(), [&](const std::u16string& t) { return t == message; }));
  const std::size_t raw_size = FileSize(dlg.RawFile());
  const std::size_t bin_size = FileSize(dlg.BinFile());
  const std::uint32_t line = dlg.m_shared.Values().cmd_index;
  const double cpu_before = ProcessCpuSeconds();
  std::this_thread::sleep_for(milliseconds(3000));
  const double cpu = ProcessCpuSeconds() - cpu_before;
  RecordProperty("cpu_ms_over_3s", static_cast<int>(cpu * 1000));
  EXPECT_LT(cpu, 0.3);
  EXPECT_EQ(FileSize(dlg.RawFile()), raw_size);
  EXPECT_EQ(FileSize(dlg.BinFile()), bin_size);
  EXPECT_EQ(dlg.m_shared.Values().cmd_index, line);
  EXPECT_EQ(view.RunPosted(), 0u);

  // A Send stages and logs nothing, and leaves the message.
  SetCommandText(u"31,32");
  dlg.OnSend();
  EXPECT_EQ(dlg.m_shared.Values().tx_pending, 0);
  EXPECT_EQ(view.Pane(0), message);

  const auto disconnecting = Clock::now();
  dlg.OnDisconnect();
  const auto disconnect_ms =
      std::chrono::duration_cast<milliseconds>(Clock::now() - disconnecting).count();
  RecordProperty("disconnect_ms", static_cast<int>(disconnect_ms));
  EXPECT_LT(disconnect_ms, 1000) << "the teardown waited for something that no longer answers";
  EXPECT_EQ(view.Pane(1), u"未接続");
  EXPECT_EQ(FileSize(dlg.RawFile()), raw_size);
  EXPECT_EQ(FileSize(dlg.BinFile()), bin_size);

  // Every byte received is in the BIN log; a record for each command that went out and for no
  // other (a command record's text is its line's byte).
  const std::string raw = ReadFileBytes(ToUtf8(dlg.RawFile()));
  const std::string bin = ReadFileBytes(ToUtf8(dlg.BinFile()));
  dlg.m_receiver.m_receiverThread.Claim();  // the receiver has ended
  EXPECT_GT(dlg.m_receiver.m_nRxCount, 0u);
  EXPECT_EQ(static_cast<std::size_t>(std::count(bin.begin(), bin.end(), 'A')),
            dlg.m_receiver.m_nRxCount);
  const std::size_t records = Count(raw, std::regex(R"(\d+\.\d{6},\d\d:\d\d:\d\d,CMD,)"));
  EXPECT_EQ(Count(raw, std::regex(R"(,CMD,[\x10-\x1F])")), records) << "a record of nothing sent";
  EXPECT_EQ(Count(bin, std::regex(R"(\d+\.\d{6},\d\d:\d\d:\d\d,)")), records);
  EXPECT_GE(records, device_read_.size());
  EXPECT_GT(device_read_.size(), 0u);
}

// The receiver's reads may fail for another reason just as a write finds the device gone: the
// message that the device went away stays all the same.
TEST(DeviceGoneTextTest, FailingReadsTellOnceAndNeverReplaceTheVanishedDevicesMessage) {
  FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  // As connecting hands the port's name to the workers; the test plays the receiver.
  dlg.m_shared.BeginConnection(u"COM3");
  dlg.m_receiver.m_receiverThread.Claim();
  dlg.ReportReadFailure(EBADF);
  dlg.ReportReadFailure(EBADF);
  const std::u16string failing = FormatText("COM3が応答しなくなりました (Error code: %d)", EBADF);
  EXPECT_EQ(view.PaneHistory(0), std::vector<std::u16string>{failing});

  dlg.m_receiver.m_bRxFailureShown = false;  // as a new connection starts
  dlg.DeviceWentAway(EIO);
  const std::u16string gone = view.Pane(0);
  EXPECT_EQ(gone, FormatText("COM3が応答しなくなりました (Error code: %d)", EIO));
  dlg.ReportReadFailure(EBADF);
  EXPECT_EQ(view.Pane(0), gone);
  view.RunPosted();  // not connected: no box
}

INSTANTIATE_TEST_SUITE_P(Steps, DeviceGoneTest, testing::Values(1u, 10u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return "Step" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vor::test
