#include <string>

#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "platform/monotonic_counter.h"
#include "serial/latency_timer_tip.h"
#include "serial/line_settings_check.h"
#include "tx/write_report.h"

namespace vor {

namespace {

constexpr CommTimeouts kPortTimeouts{10, 12, 144, 12, 144};

void ApplyLineSettings(const ConnectionPart& part, LineSettings& dcb)
    VOR_REQUIRES(part.m_windowThread) {
  dcb.BaudRate = part.m_dwBaudRate;
  dcb.ByteSize = part.m_byByteSize;
  dcb.Parity = part.m_byParity;
  dcb.StopBits = part.m_byFPar;
  dcb.fParity = (part.m_nStopBit & 1) != 0;
  dcb.fBinary = true;
  dcb.fNull = false;
}

// A period outside the timer's range is clamped to the nearest end of it: falling back to the
// smallest period for a too large one would flood the device. The text tells the operator.
// The settings give the period the bits of a signed value: from 2^31 on it was negative, so
// below the range, not above it.
std::u16string ValidateTickPeriod(std::uint32_t& step, const TimeCaps& caps) {
  if (static_cast<std::int32_t>(step) < 0 || step < caps.wPeriodMin) {
    step = caps.wPeriodMin;
    return FormatText("データ取得間隔が小さすぎます。\n> %u ", caps.wPeriodMin);
  }
  if (step > caps.wPeriodMax) {
    step = caps.wPeriodMax;
    return FormatText("データ取得間隔が大きすぎます。\n< %u ", caps.wPeriodMax);
  }
  return {};
}

std::u16string WithLine(const std::u16string& text, const std::u16string& line) {
  if (line.empty()) return text;
  return text.empty() ? line : text + u"\n" + line;
}

}  // namespace

void DlgCore::OnConnect() {
  m_connection.m_windowThread.Claim();
  if (m_connection.m_bConnected) return;

  const std::string device_path = DevicePathForPort(ToUtf8(m_connection.m_strPort));
  const int open_error = m_hComm.Open(device_path);
  if (open_error != 0) {
    m_view.ShowMessageBox(
        FormatText("シリアルポートを開くことが出来ませんでした\nError code: %d\n", open_error) +
            FromUtf8(DescribeOpenFailure(device_path, open_error)),
        MessageIcon::None);
    return;
  }

  // A device without line settings is no serial port: it fails like rejected time-outs.
  std::u16string rejected;
  const bool is_serial = m_hComm.GetState(m_connection.m_dcb);
  if (is_serial) {
    ApplyLineSettings(m_connection, m_connection.m_dcb);
    m_hComm.SetState(m_connection.m_dcb);
    LineSettings actual = m_connection.m_dcb;
    if (m_hComm.GetState(actual)) rejected = DescribeRejectedSettings(m_connection.m_dcb, actual);
  }
  if (!is_serial || !m_hComm.SetTimeouts(kPortTimeouts)) {
    m_hComm.Close();
    const std::u16string why =
        is_serial ? u"" : u"\n" + FromUtf8(device_path) + u": シリアルポートではありません";
    m_view.ShowMessageBox(u"タイムアウト設定に失敗しました" + why, MessageIcon::None);
    return;
  }

  m_connection.m_bConnected = 1;
  m_shared.BeginConnection(m_connection.m_strPort);
  ++m_nConnections;
  m_view.SetPaneText(0, m_connection.m_strPort + u"に接続しました");
  m_view.SetPaneText(1, m_connection.m_strPort);
  // Read once per connection: an adapter plugged again starts with its driver's default.
  const UsbLatencyTimer latency = m_connection.m_latencyTimer.Read(device_path);
  m_view.SetPaneNote(1, WithLine(m_connection.m_strSettingsTip, LatencyTimerTip(latency)));
  PrepareWorkers();
  // Before the receiver and the ticks start, so that none of their records is dropped.
  const LogFilesBefore logs_before = OpenLogFiles(latency);

  m_connection.m_pRecvThread = std::make_unique<std::thread>(&DlgCore::RecvThreadProc, this);

  m_connection.m_tc = GetTimerCaps();
  const std::u16string period_notice = ValidateTickPeriod(m_connection.m_uStep, m_connection.m_tc);
  BeginTimerResolution(m_connection.m_uStep);
  m_connection.m_uResolutionBegun = m_connection.m_uStep;
  // Before the timer starts: its first tick may come before the start returns.
  const std::int64_t start = ReadMonotonicCounter();
  m_shared.SetStart(start);
  QueueConnectionStart(start);
  // A connection whose ticks never come would say connected and send nothing. One that is not
  // made leaves no log: a retry would find a header that the report takes for a reconnection.
  if (const int timer_error = m_timer.Start(m_connection.m_uStep, [this] { TimerProc(this); })) {
    TearDownConnection();
    RestoreLogFiles(logs_before);
    m_view.SetPaneText(0, FormatText("タイマーを開始できませんでした．%s (Error code: %d)",
                                     SystemErrorText(timer_error).c_str(), timer_error));
    m_view.SetPaneText(1, u"未接続");
    m_view.SetPaneNote(1, m_connection.m_strSettingsTip);
    m_view.UpdateData(false);
    return;
  }
  m_connection.m_uTimerID = 1;

  // Shown once everything runs, so the notices hold up neither the ticks nor the receiver.
  if (!rejected.empty()) {
    m_view.ShowMessageBox(u"次の通信設定はポートに受け付けられませんでした\n" + rejected,
                          MessageIcon::Warning);
  }
  if (!period_notice.empty()) m_view.ShowMessageBox(period_notice, MessageIcon::Warning);
}

void DlgCore::PrepareWorkers() {
  m_receiver.m_receiverThread.Claim();
  m_tick.m_tickThread.Claim();
  m_writer.m_writerThread.Claim();
  m_receiver.m_bRxFailureShown = false;
  m_tick.m_dPrevElapsedMs = 0.0;
  m_writer.m_nSkippedShown = ~std::uint64_t{0};  // the first tick shows the count
}

// Each step undoes only what was started, so running it again, or after a connection that
// failed half-way, undoes nothing twice.
void DlgCore::TearDownConnection() {
  m_connection.m_windowThread.Claim();
  // A tick blocked in a write to a device that reads nothing would hold up the timer's stop.
  m_hComm.AbortWrites();
  m_timer.Stop();
  m_connection.m_uTimerID = 0;
  if (m_connection.m_uResolutionBegun != 0) EndTimerResolution(m_connection.m_uResolutionBegun);
  m_connection.m_uResolutionBegun = 0;
  StopRecvThread();
  m_hComm.Close();
  CloseLogFiles();
  m_connection.m_bConnected = 0;
}

void DlgCore::OnDisconnect() {
  m_connection.m_windowThread.Claim();
  if (!m_connection.m_bConnected) return;
  TearDownConnection();
  m_view.SetPaneText(0, DisconnectedText());
  m_view.SetPaneText(1, u"未接続");
  m_view.SetPaneNote(1, m_connection.m_strSettingsTip);
  m_view.UpdateData(false);
}

void DlgCore::StopRecvThread() {
  m_connection.m_windowThread.Claim();
  m_hStopEvent.store(true, std::memory_order_release);
  // The receiver tests the signal at least once per read time-out, so this wait is short; the
  // thread object is not destroyed before its thread has ended.
  std::unique_ptr<std::thread>& receiver = m_connection.m_pRecvThread;
  if (receiver && receiver->joinable()) receiver->join();
  receiver.reset();
  m_hStopEvent.store(false, std::memory_order_release);
}

// Skipped deadlines are counted with the no-burst rule of the timer; the operator sees them.
std::u16string DlgCore::DisconnectedText() const {
  m_connection.m_windowThread.Claim();
  std::u16string text = m_connection.m_strPort + u"を切断しました" + LogLossText();
  if (const std::uint64_t skipped = m_timer.SkippedDeadlines(); skipped != 0) {
    text += u"．" + SkippedDeadlinesText(skipped);
  }
  return text;
}

void DlgCore::TimerProc(DlgCore* dlg) {
  dlg->m_tick.m_tickThread.Claim();
  dlg->OnTimerTick();
}

}  // namespace vor
