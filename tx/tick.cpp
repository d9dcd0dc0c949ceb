#include <cstring>

#include "app/dlg_core.h"
#include "app/text.h"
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
  enum class Kind { kNone, kManual, kAuto } kind = Kind::kNone;
  std::array<std::uint8_t, 512> bytes{};
  std::size_t count = 0;
  std::uint64_t staging = 0;   // manual: which staging this is
  std::uint32_t line = 0;      // auto: index of the list line
  std::uint64_t list_generation = 0;  // auto: the list it was taken from
};

}  // namespace

void DlgCore::OnTimerTick() {
  // The bound members are kept current by the window, so the tick reads them without waiting.
  m_liNow = ReadMonotonicCounter();
  m_liFreq = MonotonicCounterFrequency();
  TxJob job;
  double elapsed_ms = 0.0;
  {
    std::lock_guard<std::mutex> hold(m_lock);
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
  m_view.SetControlText(kIdInterval, FormatText("%2.1f", m_dIntervalMs));
  m_dPrevElapsedMs = elapsed_ms;

  if (job.kind == TxJob::Kind::kNone) return;
  const WriteResult result = m_hComm.Write(job.bytes.data(), job.count);
  const std::u16string failure = DescribeFailedWrite(result, job.count);

  if (job.kind == TxJob::Kind::kManual) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      // A staging made during the write stays pending for the next tick.
      if (m_nTxStagings == job.staging) m_bTxPending = 0;
    }
    if (!failure.empty()) m_view.SetPaneText(0, failure);
    return;
  }

  // What went out is logged, also when the write failed part of the way.
  const std::u16string sent_text = FormatSentBytes(job.bytes.data(), result.written);
  const std::u16string tx_time = FormatNowText(0);
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_strTxTime = tx_time;
  }
  WriteTransmissionRecords(sent_text, elapsed_ms, tx_time);
  // Shown only while its list is still the current one, in the same hold as the check, so it
  // never overwrites what the loading of a newer list showed.
  std::lock_guard<std::mutex> hold(m_lock);
  if (job.list_generation != m_nListGeneration) return;
  m_view.SetPaneText(0, failure.empty() ? sent_text + u"を送信[AUTO]しました" : failure);
  m_view.SetControlText(kIdCmdLine, FormatText("%ld", static_cast<long>(job.line) + 1));
}

}  // namespace vor
