#include "app/dlg_core.h"
#include "log/now_text.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"

namespace vor {

void DlgCore::OnSend() {
  m_connection.m_windowThread.Claim();
  m_view.UpdateData(true);
  // A command staged for a device that went away would be logged but never go out; pane 0
  // keeps telling why.
  if (!m_connection.m_bConnected || m_shared.DeviceGone()) return;

  const std::u16string command = m_shared.Values().cmd;
  // Parsed aside first: a refused command must not touch a staging still waiting for its tick.
  std::array<std::uint8_t, kMaxHexItems> bytes{};
  const int count = ParseHexList(command, bytes.data());
  if (count == kMaxHexItems) {
    m_view.ShowMessageBox(u"最大コマンドByte数を超えました．コマンドByte数を減らしてください.",
                          MessageIcon::None);
    return;
  }

  const std::u16string tx_time = FormatNowText(0);
  const double elapsed_ms = m_shared.Values().elapsed_ms;
  const std::u16string sent_text = FormatSentBytes(bytes.data(), static_cast<std::size_t>(count));
  const LogRecords records = TransmissionRecords(sent_text, elapsed_ms, tx_time);
  // Handed over in the hold that stages it: otherwise a tick could send it and the next tick log
  // its own line first.
  m_shared.StageCommand(bytes.data(), count,
                        [&](std::uint64_t staging) { QueueManualRecords(staging, records); });
  m_view.SetPaneText(0, sent_text + u"を送信しました");
}

}  // namespace vor
