#include <chrono>
#include <cstring>

#include "app/dlg_core.h"
#include "app/text.h"
#include "log/log_record.h"
#include "log/log_tasks.h"
#include "log/now_text.h"
#include "platform/monotonic_counter.h"
#include "tx/sent_bytes.h"
#include "tx/tx_job.h"
#include "tx/write_report.h"

namespace vor {

namespace {

// What a tick hands to the log writer, followed by the bytes that went out: the writer's thread
// turns it into the records and the texts, so the tick itself formats nothing.
struct TickReport {
  TxJob::Kind kind;
  double interval_ms;
  double elapsed_ms;
  std::chrono::system_clock::rep sent_at;  // the clock at the transmission
  std::int64_t sent_counter;               // the counter at the write's return
  std::uint64_t staging;                   // manual: which staging went out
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
  if (m_shared.DeviceGone()) return;
  // The bound members are kept current by the window, so the tick reads them without waiting.
  m_tick.m_liNow = ReadMonotonicCounter();
  m_tick.m_liFreq = MonotonicCounterFrequency();
  const auto sent_at = std::chrono::system_clock::now();
  double elapsed_ms = 0.0;
  const TxJob job = m_shared.TakeTickJob(m_tick.m_liNow, m_tick.m_liFreq, elapsed_ms);
  m_tick.m_dIntervalMs = elapsed_ms - m_tick.m_dPrevElapsedMs;
  m_tick.m_dPrevElapsedMs = elapsed_ms;

  WriteResult result;
  std::int64_t sent_counter = 0;
  if (job.kind != TxJob::Kind::kNone) {
    result = m_hComm.Write(job.bytes.data(), job.count);
    sent_counter = ReadMonotonicCounter();
  }
  const bool device_gone = result.error != 0 && m_hComm.IsDeviceGone(result.error);
  if (device_gone) DeviceWentAway(result.error);
  // A command that did not go out at all, because the teardown aborted the write between its
  // abort and the timer's stop or because the device went away, is neither logged nor counted:
  // it waits for the next connection.
  if (job.kind != TxJob::Kind::kNone && result.written == 0 &&
      (device_gone || m_hComm.WritesAborted())) {
    m_shared.PutBackUnsent(job);
    return;
  }
  if (job.kind == TxJob::Kind::kManual) m_shared.EndStaging(job.staging);

  const TickReport report{job.kind,
                          m_tick.m_dIntervalMs,
                          elapsed_ms,
                          sent_at.time_since_epoch().count(),
                          sent_counter,
                          job.staging,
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
             : std::array<std::uint32_t, kLogCount>{};
  const LogTaskKind kind = LogTaskKind::kTick;
  m_logWriter.AppendTask(
      {PayloadBytes(kind), PayloadBytes(report), BytesOf(job.bytes.data(), sent)}, stored);
}

// Before the tick's own records: an auto line's command record is written right after.
void DlgCore::ExchangeTick(TxJob::Kind kind, std::uint64_t staging, std::uint32_t line,
                           std::uint32_t written, std::int64_t sent_counter) {
  if (!m_writer.m_bExchange) return;
  ExchangeRows& rows = m_writer.m_exchange;
  if (kind == TxJob::Kind::kManual) {
    if (written == 0) {
      rows.NotSent(staging);
    } else {
      rows.Sent(staging, std::nullopt, sent_counter);
    }
  } else if (kind == TxJob::Kind::kAuto) {
    rows.Recorded();
    if (written != 0) rows.Sent(std::nullopt, line, sent_counter);
  }
}

// On the log writer's thread, at the tick's place among the records.
void DlgCore::ReportTick(std::string_view payload, LogTaskOutput& out) {
  TickReport report;
  std::memcpy(&report, payload.data(), sizeof report);
  const auto* sent = reinterpret_cast<const std::uint8_t*>(payload.data() + sizeof report);
  m_view.SetControlText(IDC_INTERVAL, FormatText("%2.1f", report.interval_ms));
  if (report.skipped_deadlines != m_writer.m_nSkippedShown) {
    m_writer.m_nSkippedShown = report.skipped_deadlines;
    m_view.SetControlTip(IDC_INTERVAL,
                         IntervalTipText(m_writer.m_nSkippedShown, report.scheduling));
  }
  const std::u16string failure = DescribeFailedWrite({report.written, report.error}, report.count);
  ExchangeTick(report.kind, report.staging, report.line, report.written, report.sent_counter);
  if (report.kind == TxJob::Kind::kManual) {
    if (!failure.empty()) m_shared.SetPaneUnlessDeviceGone(m_view, failure);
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
  PiLock hold(m_shared.m_listTextsLock);
  if (!m_shared.IsCurrentList(report.list_generation)) return;
  if (!m_shared.DeviceGoneShown()) m_view.SetPaneText(0, std::move(pane));
  m_view.SetControlText(IDC_CMD_LINE, std::move(line));
}

}  // namespace vor
