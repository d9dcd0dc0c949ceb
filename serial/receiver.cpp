#include <algorithm>
#include <chrono>
#include <thread>

#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/monotonic_counter.h"
#include "platform/short_time_slice.h"

namespace vor {

namespace {
// A port whose reads fail at once for another reason than a vanished device would spin without
// this pause; the stop signal is still tested well within a read time-out.
constexpr auto kPauseAfterFailedRead = std::chrono::milliseconds(100);
}  // namespace

void DlgCore::RecvThreadProc(DlgCore* dlg) {
  // An answer to each tick wakes this thread on the tick's processor; waiting there behind a
  // busy program, it would let that program keep the processor when the next tick is due.
  RequestShortTimeSlice();
  dlg->m_receiver.m_receiverThread.Claim();
  for (;;) {
    if (dlg->m_shared.DeviceGone()) return;
    if (dlg->m_hStopEvent.load(std::memory_order_acquire)) {
      dlg->ReadQueuedInput();
      return;
    }
    const long got =
        dlg->m_hComm.Read(dlg->m_receiver.m_byRxRead.data(), dlg->m_receiver.m_byRxRead.size());
    if (got > 0) {
      // Taken as the read returns: the exchange log's time of these bytes.
      const std::int64_t stamp = ReadMonotonicCounter();
      dlg->TakeReceivedBytes(dlg->m_receiver.m_byRxRead.data(), static_cast<std::size_t>(got),
                             stamp);
      continue;
    }
    // A device that went away answers no more: nothing is read for the rest of the connection.
    if (got < 0 && dlg->m_hComm.IsDeviceGone(static_cast<int>(-got))) {
      dlg->DeviceWentAway(static_cast<int>(-got));
      return;
    }
    if (got < 0) {
      dlg->ReportReadFailure(-got);
      std::this_thread::sleep_for(kPauseAfterFailedRead);
    }
  }
}

// What the device delivered before the disconnect belongs in the BIN log; only what waits now
// is read, so a flood that goes on does not hold the disconnect up.
void DlgCore::ReadQueuedInput() {
  std::array<std::uint8_t, 256>& buffer = m_receiver.m_byRxRead;
  long left = m_hComm.QueuedInput();
  while (left > 0) {
    const long got =
        m_hComm.ReadQueued(buffer.data(), std::min(static_cast<std::size_t>(left), buffer.size()));
    if (got <= 0) return;
    TakeReceivedBytes(buffer.data(), static_cast<std::size_t>(got), ReadMonotonicCounter());
    left -= got;
  }
}

void DlgCore::TakeReceivedBytes(const std::uint8_t* bytes, std::size_t n, std::int64_t stamp) {
  if (n == 0) return;
  m_receiver.m_strRxText.Take(bytes, n, static_cast<std::uint32_t>(m_receiver.m_nLogLim),
                              m_receiver.m_nLinefeed, m_receiver.m_nRxCount);
  // Only the newest view is ever seen: the window builds it when it shows it.
  m_view.SetControlTextSource(IDC_RX_VIEW, m_receiver.m_strRxText);
  m_receiver.m_rxRecords.bin.clear();
  WriteByteRecords(bytes, n, m_receiver.m_rxRecords);
  QueueRead(stamp, m_receiver.m_rxRecords);
}

}  // namespace vor
