#include <cstdint>

#include "app/dlg_core.h"
#include "app/text.h"
#include "tx/hex_list.h"

namespace vor {

void DlgCore::OnCalcCrc() {
  m_view.UpdateData(true);
  // Only the window's thread writes the texts, so they stay as read until they are stored.
  const std::u16string command = m_shared.Values().cmd;
  std::uint8_t scratch[kMaxHexItems];
  const int count = ParseHexList(command, scratch);
  if (count == kMaxHexItems) {
    m_view.ShowMessageBox(u"最大コマンドByte数を超えました．コマンドByte数を減らしてください.",
                          MessageIcon::None);
    return;
  }
  const std::uint16_t crc = CalcCrc16(scratch, count);
  const std::u16string low = FormatText("%02X", crc & 0xFF);
  const std::u16string high = FormatText("%02X", crc >> 8);
  m_shared.StoreBoundText(IDC_AUX_FIRST + 6, low);
  m_shared.StoreBoundText(IDC_AUX_FIRST + 7, high);
  m_shared.StoreBoundText(IDC_CMD, command + u"," + low + u"," + high);
  m_view.SetPaneText(0, FormatText("%dByteにCRC(2Byte)を付加しました", count));
  m_view.UpdateData(false);
}

}  // namespace vor
