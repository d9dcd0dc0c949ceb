/*
 * Copies the bound members between the dialog's state and a BoundValues snapshot, or sets a single
 * one, with BoundCheck and BoundText mapping control ids to members and each copying method taking
 * m_lock itself.
 */
#include "app/bound_values.h"

#include "app/dlg_core.h"

namespace vor {

BOOL32* DlgCore::BoundCheck(int control_id) {
  if (control_id == IDC_LOOP) return &m_bLoop;
  if (control_id == IDC_ADD_CRC) return &m_bAddCrc;
  return nullptr;
}

std::u16string* DlgCore::BoundText(int control_id) {
  if (control_id == IDC_CMD) return &m_strCmd;
  // The id's offset is the array index: IDC_AUX_FIRST gives 0 and IDC_AUX_LAST gives 7, the last
  // of the eight strings.
  if (control_id >= IDC_AUX_FIRST && control_id <= IDC_AUX_LAST)
    return &m_strAux[static_cast<std::size_t>(control_id - IDC_AUX_FIRST)];
  return nullptr;
}

BoundValues DlgCore::TakeBoundValues() {
  BoundValues values;
  PiLock hold(m_lock);
  values.mode = m_nMode;
  // The lookup is dereferenced unchecked, so each id in kBoundCheckBoxes needs a branch in
  // BoundCheck; the same holds for the text table.
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    values.checks[i] = *BoundCheck(kBoundCheckBoxes[i]);
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    values.texts[i] = *BoundText(kBoundTextEdits[i]);
  return values;
}

void DlgCore::StoreBoundValues(BoundValues values) {
  PiLock hold(m_lock);
  m_nMode = values.mode;
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    *BoundCheck(kBoundCheckBoxes[i]) = values.checks[i];
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    *BoundText(kBoundTextEdits[i]) = std::move(values.texts[i]);
}

void DlgCore::StoreBoundMode(std::int32_t mode) {
  PiLock hold(m_lock);
  m_nMode = mode;
}

void DlgCore::StoreBoundCheck(int control_id, BOOL32 checked) {
  PiLock hold(m_lock);
  if (BOOL32* member = BoundCheck(control_id)) *member = checked;
}

void DlgCore::StoreBoundText(int control_id, std::u16string text) {
  PiLock hold(m_lock);
  if (std::u16string* member = BoundText(control_id)) *member = std::move(text);
}

}  // namespace vor
