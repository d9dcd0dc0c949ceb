/*
 * Appends the CRC of the command's bytes to its text as two more hex items, low byte first: 0x1234
 * adds ",34,12".
 */
#include <cstdint>

#include "app/dlg_core.h"
#include "app/text.h"
#include "tx/hex_list.h"

namespace vor {

void DlgCore::OnCalcCrc() {
  m_view.UpdateData(true);
  std::uint8_t scratch[kMaxHexItems];
  int count = 0;
  {
    PiLock hold(m_lock);
    count = ParseHexList(m_strCmd, scratch);
    // ParseHexList stops at kMaxHexItems, so that count means a full list, and the text is left as
    // it was.
    if (count != kMaxHexItems) {
      const std::uint16_t crc = CalcCrc16(scratch, count);
      m_strAux[6] = FormatText("%02X", crc & 0xFF);
      m_strAux[7] = FormatText("%02X", crc >> 8);
      m_strCmd += u"," + m_strAux[6] + u"," + m_strAux[7];
    }
  }
  if (count == kMaxHexItems) {
    m_view.ShowMessageBox(u"最大コマンドByte数を超えました．コマンドByte数を減らしてください.",
                          MessageIcon::None);
    return;
  }
  m_view.SetPaneText(0, FormatText("%dByteにCRC(2Byte)を付加しました", count));
  m_view.UpdateData(false);
}

}  // namespace vor
