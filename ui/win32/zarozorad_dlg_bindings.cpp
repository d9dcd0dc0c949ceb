// The data exchange between the bound members and their controls (app/bound_values.h).
#include <vector>

#include "res/resource_ids.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/zarozorad_dlg.h"

namespace vor {

std::u16string CZarozoradDlg::ControlText(int control_id) const {
  const HWND control = GetDlgItem(m_hWnd, control_id);
  std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  return FromWide(text.data());
}

bool CZarozoradDlg::IsChecked(int control_id) const {
  return IsDlgButtonChecked(m_hWnd, control_id) == BST_CHECKED;
}

// The index of the selected radio of the group, -1 when none is selected.
std::int32_t CZarozoradDlg::SelectedMode() const {
  return IsChecked(IDC_MANUAL_MODE) ? 0 : IsChecked(IDC_AUTO_MODE) ? 1 : -1;
}

// The members follow the controls as the operator changes them, so the tick reads them without
// waiting for this thread, and showing the members never undoes a change.
void CZarozoradDlg::TakeBoundControl(int id, int notification) {
  if (m_bFillingControls) return;
  if (notification == BN_CLICKED && (id == IDC_MANUAL_MODE || id == IDC_AUTO_MODE)) {
    KeepModeRadiosOutOfTabOrder();
    m_shared.StoreBoundMode(SelectedMode());
  } else if (notification == BN_CLICKED && IsBoundCheckBox(id)) {
    m_shared.StoreBoundCheck(id, IsChecked(id) ? 1 : 0);
  } else if (notification == EN_CHANGE && IsBoundTextEdit(id)) {
    m_shared.StoreBoundText(id, ControlText(id));
  }
}

void CZarozoradDlg::UpdateData(bool save_and_validate) {
  if (save_and_validate) {
    BoundValues values;
    values.mode = SelectedMode();
    for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
      values.checks[i] = IsChecked(kBoundCheckBoxes[i]) ? 1 : 0;
    for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
      values.texts[i] = ControlText(kBoundTextEdits[i]);
    m_shared.StoreBoundValues(std::move(values));
    return;
  }
  const BoundValues values = m_shared.TakeBoundValues();
  m_bFillingControls = true;
  // A value that names no radio of the group selects none of them.
  CheckDlgButton(m_hWnd, IDC_MANUAL_MODE, values.mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_AUTO_MODE, values.mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    CheckDlgButton(m_hWnd, kBoundCheckBoxes[i], values.checks[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    SetDlgItemTextW(m_hWnd, kBoundTextEdits[i], Wide(values.texts[i]));
  m_bFillingControls = false;
  KeepModeRadiosOutOfTabOrder();
}

// A radio button gives itself a tab stop whenever it is checked; the mode radios have none.
void CZarozoradDlg::KeepModeRadiosOutOfTabOrder() {
  for (int id : {IDC_MANUAL_MODE, IDC_AUTO_MODE}) {
    const HWND radio = GetDlgItem(m_hWnd, id);
    SetWindowLongW(radio, GWL_STYLE, GetWindowLongW(radio, GWL_STYLE) & ~WS_TABSTOP);
  }
}

}  // namespace vor
