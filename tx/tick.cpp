#include <chrono>
#include <cstring>

#include "app/dlg_core.h"
#include "app/text.h"
#include "log/log_record.h"
#include "log/now_text.h"
#include "platform/monotonic_counter.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"
#include "tx/write_report.h"

namespace vor {

namespace {

// What one tick sends, taken from the shared state in one hold of the lock and written from
// this private copy, so a staging made meanwhile never alters the bytes of a write in progress.
struct TxJob {
  enum class Kind : std::uint8_t { kNone, kManual, kAuto } kind = Kind::kNone;
  std::array<std::uint8_t, 512> bytes{};
  std::size_t count = 0;
  std::uint64_t staging = 0;          // manual: which staging this is
  std::uint32_t line = 0;             // auto: index of the list line
  std::uint64_t list_generation = 0;  // auto: the list it was taken from
};

// What a tick hands to the log writer, followed by the bytes that went out: the writer's thread
// turns it into the records and the texts, so the tick itself formats nothing.
struct TickReport {
  TxJob::Kind kind;
  double interval_ms;
  double elapsed_ms;
  std::chrono::system_clock::rep sent_at;  // the clock at the transmission
  std::uint64_t list_generation;
  std::uint64_t skipped_deadlines;  // since connecting
  ThreadScheduling scheduling;      // of the timer's thread
  std::uint32_t line;
  std::uint32_t count;    // bytes to send
  std::uint32_t written;  // bytes that went out
  std::int32_t error;
};

std::string_view BytesOf(const void* data, std::size_t n) {
  return std::string_view(static_cast<const char*>(data), n);
}

}  // namespace

// From the wake-up to the hand-over the tick takes only m_lock, which others hold for short
// copies alone (and which inherits priority), writes, and allocates nothing.
void DlgCore::OnTimerTick() {
  // A device that went away gets nothing more: no write, record, count or interval.
  if (m_bDeviceGone.load()) return;
  // The bound members are kept current by the window, so the tick reads them without waiting.
  m_liNow = ReadMonotonicCounter();
  m_liFreq = MonotonicCounterFrequency();
  const auto sent_at = std::chrono::system_clock::now();
  TxJob job;
  double elapsed_ms = 0.0;
  {
    PiLock hold(m_lock);
    m_dElapsedMs = static_cast<double>(m_liNow - m_liStart) * 1000.0 / static_cast<double>(m_liFreq);
    elapsed_ms = m_dElapsedMs;
    if (m_bTxPending != 0) {
      job.kind = TxJob::Kind::kManual;
      job.count = static_cast<std::size_t>(m_nTxLen);
      std::memcpy(job.bytes.data(), m_byTxBuf.data(), job.count);
      job.staging = m_nTxStagings;
    } else if (m_bAutoMode == 1 && m_nCmdCount != 0) {
      if (m_nCmdIndex >= m_nCmdCount && m_bLoop != 0) m_nCmdIndex = 0;
      if (m_nCmdIndex < m_nCmdCount) {
        job.kind = TxJob::Kind::kAuto;
        job.line = m_nCmdIndex;
        job.list_generation = m_nListGeneration;
        job.count = m_byCmdLen[job.line];
        std::memcpy(job.bytes.data(), m_byCmdList[job.line].data(), job.count);
        if (m_bAddCrc != 0) {
          const std::uint16_t crc = CalcCrc16(job.bytes.data(), static_cast<int>(job.count));
          job.bytes[job.count++] = static_cast<std::uint8_t>(crc & 0xFF);
          job.bytes[job.count++] = static_cast<std::uint8_t>(crc >> 8);
        }
        // Advanced here, in the same hold, so a list loaded during the write starts at its line 1.
        m_nCmdIndex = job.line + 1;
      }
    }
  }
  m_dIntervalMs = elapsed_ms - m_dPrevElapsedMs;
  m_dPrevElapsedMs = elapsed_ms;

  WriteResult result;
  if (job.kind != TxJob::Kind::kNone) result = m_hComm.Write(job.bytes.data(), job.count);
  const bool device_gone = result.error != 0 && m_hComm.IsDeviceGone(result.error);
  if (device_gone) DeviceWentAway(result.error);
  // A command that did not go out at all, because the teardown aborted the write between its
  // abort and the timer's stop or because the device went away, is neither logged nor counted:
  // it waits for the next connection.
  if (job.kind != TxJob::Kind::kNone && result.written == 0 &&
      (device_gone || m_hComm.WritesAborted())) {
    PiLock hold(m_lock);
    if (job.kind == TxJob::Kind::kAuto && job.list_generation == m_nListGeneration &&
        m_nCmdIndex == job.line + 1) {
      m_nCmdIndex = job.line;
    }
    return;
  }
  if (job.kind == TxJob::Kind::kManual) {
    PiLock hold(m_lock);
    // A staging made during the write stays pending for the next tick.
    if (m_nTxStagings == job.staging) m_bTxPending = 0;
  }

  const TickReport report{job.kind,
                          m_dIntervalMs,
                          elapsed_ms,
                          sent_at.time_since_epoch().count(),
                          job.list_generation,
                          m_timer.SkippedDeadlines(),
                          m_timer.Scheduling(),
                          job.line,
                          static_cast<std::uint32_t>(job.count),
                          static_cast<std::uint32_t>(result.written),
                          result.error};
  // Only an auto-mode line is logged by the tick; the manual send logged its command itself.
  const bool logged = job.kind == TxJob::Kind::kAuto;
  const std::size_t sent = logged ? result.written : 0;
  const std::array<std::uint32_t, kLogCount> stored =
      logged ? TransmissionStoredSizes(elapsed_ms, job.bytes.data(), sent)
             : std::array<std::uint32_t, kLogCount>{0, 0};
  m_logWriter.AppendTask({BytesOf(&report, sizeof report), BytesOf(job.bytes.data(), sent)}, stored);
}

// On the log writer's thread, at the tick's place among the records.
void DlgCore::ReportTick(std::string_view payload, LogTaskOutput& out) {
  TickReport report;
  std::memcpy(&report, payload.data(), sizeof report);
  const auto* sent = reinterpret_cast<const std::uint8_t*>(payload.data() + sizeof report);
  m_view.SetControlText(IDC_INTERVAL, FormatText("%2.1f", report.interval_ms));
  if (report.skipped_deadlines != m_nSkippedShown) {
    m_nSkippedShown = report.skipped_deadlines;
    m_view.SetControlTip(IDC_INTERVAL, IntervalTipText(m_nSkippedShown, report.scheduling));
  }
  const std::u16string failure = DescribeFailedWrite({report.written, report.error}, report.count);
  if (report.kind == TxJob::Kind::kManual) {
    std::lock_guard<std::mutex> hold(m_listTextsLock);
    if (!failure.empty() && !m_bDeviceGone) m_view.SetPaneText(0, failure);
    return;
  }
  if (report.kind != TxJob::Kind::kAuto) return;

  // What went out is logged, also when the write failed part of the way.
  const std::u16string sent_text = FormatSentBytes(sent, report.written);
  const std::u16string tx_time = FormatClockText(std::chrono::system_clock::time_point(
      std::chrono::system_clock::duration(report.sent_at)));
  const LogRecords records = TransmissionRecords(sent_text, report.elapsed_ms, tx_time);
  out.Write(records.raw, records.bin);
  m_view.CommandWritten(report.line, report.count, report.written);
  std::u16string pane = failure.empty() ? sent_text + u"を送信[AUTO]しました" : failure;
  std::u16string line = FormatText("%ld", static_cast<long>(report.line) + 1);
  // Shown only while its list is still the current one, in the same hold as the check, so it
  // never overwrites what the loading of a newer list showed.
  std::lock_guard<std::mutex> hold(m_listTextsLock);
  if (report.list_generation != m_nListGeneration) return;
  if (!m_bDeviceGone) m_view.SetPaneText(0, std::move(pane));
  m_view.SetControlText(IDC_CMD_LINE, std::move(line));
}

}  // namespace vor
