/*
 * Maps control identifiers to the dialog state's members and copies all bound values out of or
 * into them. Both copy functions go through the same two lookups, so a control's binding is
 * defined in one place.
 */
#include "ui/bound_members.h"

#include <mutex>

#include "app/dlg_core.h"

namespace vor {

BOOL32* BoundCheck(DlgCore& dlg, int control_id) {
  if (control_id == kBoundCheckBoxes[0]) return &dlg.m_bLoop;
  if (control_id == kBoundCheckBoxes[1]) return &dlg.m_bAddCrc;
  return nullptr;
}

std::u16string* BoundText(DlgCore& dlg, int control_id) {
  if (control_id == kBoundTextEdits.front()) return &dlg.m_strCmd;
  // Relies on the identifiers being consecutive: 1013 - 1011 gives m_strAux[2].
  if (control_id > kBoundTextEdits.front() && control_id <= kBoundTextEdits.back())
    return &dlg.m_strAux[static_cast<std::size_t>(control_id - kBoundTextEdits[1])];
  return nullptr;
}

// The identifiers come from the bound arrays, so neither lookup returns null here. One hold keeps
// the values consistent with each other.
BoundValues TakeBoundValues(DlgCore& dlg) {
  BoundValues values;
  PiLock hold(dlg.m_lock);
  values.mode = dlg.m_nMode;
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    values.checks[i] = *BoundCheck(dlg, kBoundCheckBoxes[i]);
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    values.texts[i] = *BoundText(dlg, kBoundTextEdits[i]);
  return values;
}

// Taken by value so that the texts can be moved in, which keeps the hold short.
void StoreBoundValues(DlgCore& dlg, BoundValues values) {
  PiLock hold(dlg.m_lock);
  dlg.m_nMode = values.mode;
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    *BoundCheck(dlg, kBoundCheckBoxes[i]) = values.checks[i];
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    *BoundText(dlg, kBoundTextEdits[i]) = std::move(values.texts[i]);
}

}  // namespace vor
