/*
 * Packs connection starts, manual records and reads into log tasks, each a kind, a fixed head and
 * then any log bytes, and unpacks them in RunLogTask, which writes those bytes and feeds the
 * exchange rows. The order and types of the parts must match on both sides. Rows are touched only
 * while m_bExchange is set, and EndExchangeRows takes the last ones.
 */
#include <optional>

#include "app/dlg_core.h"
#include "log/log_tasks.h"
#include "log/stored_form.h"
#include "platform/monotonic_counter.h"

namespace vor {

void DlgCore::QueueConnectionStart(std::int64_t start) {
  const LogTaskKind kind = LogTaskKind::kStart;
  m_logWriter.AppendTask({PayloadBytes(kind), PayloadBytes(start)}, {});
}

void DlgCore::QueueManualRecords(std::uint64_t staging, const LogRecords& records) {
  const LogTaskKind kind = LogTaskKind::kManualRecords;
  // Both records follow the head with no separator, so raw_size marks the cut: with 20 RAW and 12
  // BIN bytes, the remaining 32 are split at 20.
  const ManualRecordsHead head{staging, static_cast<std::uint32_t>(records.raw.size())};
  m_logWriter.AppendTask(
      {PayloadBytes(kind), PayloadBytes(head), records.raw, records.bin},
      {static_cast<std::uint32_t>(StoredSize(records.raw)),
       static_cast<std::uint32_t>(StoredSize(records.bin)), 0});
}

void DlgCore::QueueRead(std::int64_t stamp, const LogRecords& records) {
  const LogTaskKind kind = LogTaskKind::kRead;
  const ReadHead head{stamp};
  m_logWriter.AppendTask({PayloadBytes(kind), PayloadBytes(head), records.bin},
                         {0, static_cast<std::uint32_t>(StoredSize(records.bin)), 0});
}

void DlgCore::RunLogTask(std::string_view payload, LogTaskOutput& out) {
  LogTaskKind kind{};
  if (!TakePayload(payload, kind)) return;
  switch (kind) {
    case LogTaskKind::kTick:
      ReportTick(payload, out);
      break;
    case LogTaskKind::kManualRecords: {
      ManualRecordsHead head{};
      // A raw_size past the end would make substr throw; one equal to the rest leaves the BIN part
      // empty.
      if (!TakePayload(payload, head) || head.raw_size > payload.size()) return;
      out.Write(payload.substr(0, head.raw_size), payload.substr(head.raw_size));
      if (m_writer.m_bExchange) m_writer.m_exchange.Recorded(head.staging);
      break;
    }
    case LogTaskKind::kRead: {
      ReadHead head{};
      if (!TakePayload(payload, head)) return;
      out.Write({}, payload);
      // A read's byte records are its bytes, one each.
      if (m_writer.m_bExchange) m_writer.m_exchange.Received(head.stamp, payload.size());
      break;
    }
    case LogTaskKind::kStart: {
      std::int64_t start = 0;
      if (!TakePayload(payload, start)) return;
      if (m_writer.m_bExchange) m_writer.m_exchange.SetStart(start, MonotonicCounterFrequency());
      // Setting the start finishes no row, so there is nothing to take.
      return;
    }
    default:
      return;
  }
  if (m_writer.m_bExchange) out.WriteExchange(m_writer.m_exchange.TakeRows());
}

void DlgCore::EndExchangeRows(LogTaskOutput& out) {
  if (!m_writer.m_bExchange) return;
  // Close makes the open rows final, so it must come before TakeRows.
  m_writer.m_exchange.Close();
  out.WriteExchange(m_writer.m_exchange.TakeRows());
}

}  // namespace vor
