#pragma once
// The members that the data exchange binds to controls, in binding order: the mode radio group
// 1001/1002, the check boxes 1005 and 1006, the command edit 1010 and the hidden edits 1011 to
// 1018. Both windows take them in one hold of the state lock and fill the controls outside it.
#include <array>
#include <cstdint>
#include <string>

#include "app/bool32.h"
#include "app/dlg_core.h"

namespace vor {

constexpr std::array<int, 2> kBoundCheckBoxes{1005, 1006};
constexpr std::array<int, 9> kBoundTextEdits{1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018};

constexpr bool IsBoundCheckBox(int id) {
  return id == kBoundCheckBoxes[0] || id == kBoundCheckBoxes[1];
}
constexpr bool IsBoundTextEdit(int id) {
  return id >= kBoundTextEdits.front() && id <= kBoundTextEdits.back();
}

struct BoundValues {
  std::int32_t mode = 0;  // index of the selected radio, -1 when none is
  std::array<BOOL32, kBoundCheckBoxes.size()> checks{};
  std::array<std::u16string, kBoundTextEdits.size()> texts;
};

// The members' values, under the state lock.
BoundValues TakeBoundValues(DlgCore& dlg);
// Into the members, under the state lock.
void StoreBoundValues(DlgCore& dlg, BoundValues values);

// The member bound to one check box or edit, for a change the operator makes there; the caller
// holds the state lock. Null for a control that is not bound.
BOOL32* BoundCheck(DlgCore& dlg, int control_id) VOR_REQUIRES(dlg.m_lock);
std::u16string* BoundText(DlgCore& dlg, int control_id) VOR_REQUIRES(dlg.m_lock);

}  // namespace vor
