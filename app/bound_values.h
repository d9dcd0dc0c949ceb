#pragma once
// The members that the data exchange binds to controls, in binding order: the mode radio group
// IDC_MANUAL_MODE/IDC_AUTO_MODE, the check boxes IDC_LOOP and IDC_ADD_CRC, the command edit
// IDC_CMD and the hidden edits IDC_AUX_FIRST to IDC_AUX_LAST. Both windows take them in one hold
// of the state lock and fill the controls outside it.
#include <array>
#include <cstdint>
#include <string>

#include "app/bool32.h"
#include "res/resource_ids.h"

namespace vor {

constexpr std::array<int, 2> kBoundCheckBoxes{IDC_LOOP, IDC_ADD_CRC};
// The command edit and the hidden edits follow one another.
static_assert(IDC_AUX_FIRST == IDC_CMD + 1 && IDC_AUX_LAST == IDC_AUX_FIRST + 7);
constexpr std::array<int, 9> kBoundTextEdits = [] {
  std::array<int, 9> ids{};
  for (int i = 0; i < 9; ++i) ids[static_cast<std::size_t>(i)] = IDC_CMD + i;
  return ids;
}();

constexpr bool IsBoundCheckBox(int id) { return id == IDC_LOOP || id == IDC_ADD_CRC; }
constexpr bool IsBoundTextEdit(int id) { return id >= IDC_CMD && id <= IDC_AUX_LAST; }

struct BoundValues {
  std::int32_t mode = 0;  // index of the selected radio, -1 when none is
  std::array<BOOL32, kBoundCheckBoxes.size()> checks{};
  std::array<std::u16string, kBoundTextEdits.size()> texts;
};

}  // namespace vor
