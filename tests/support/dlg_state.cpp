/*
 * Builds a command list from byte vectors and puts it into the window's shared state; the auto
 * variant then stores both check boxes and sets auto mode last.
 */
#include "support/dlg_state.h"

#include <algorithm>

namespace vor::test {

void PutList(DlgCore& dlg, const std::vector<std::vector<std::uint8_t>>& lines,
             std::u16string file) {
  CommandList list;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::copy(lines[i].begin(), lines[i].end(), list.rows[i].begin());
    // The length is kept in eight bits, so a line may have at most 255 bytes.
    list.lengths[i] = static_cast<std::uint8_t>(lines[i].size());
  }
  list.count = static_cast<std::uint32_t>(lines.size());
  PiLock texts(dlg.m_shared.m_listTextsLock);
  dlg.m_shared.ReplaceList(list, file);
}

void PutAutoList(DlgCore& dlg, const std::vector<std::vector<std::uint8_t>>& lines, bool loop,
                 bool crc) {
  PutList(dlg, lines);
  dlg.m_shared.StoreBoundCheck(IDC_LOOP, loop ? 1 : 0);
  dlg.m_shared.StoreBoundCheck(IDC_ADD_CRC, crc ? 1 : 0);
  dlg.m_shared.SetAutoMode();
}

}  // namespace vor::test
