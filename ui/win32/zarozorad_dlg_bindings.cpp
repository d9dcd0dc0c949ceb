// The data exchange between the bound members and their controls: the mode radios 1001/1002,
// the check boxes 1005 and 1006, the command edit 1010 and the hidden edits 1011 to 1018.
#include <array>
#include <vector>

#include "ui/win32/resource_ids.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/zarozorad_dlg.h"

namespace vor {

namespace {

constexpr std::array<int, 2> kCheckBoxes{IDC_LOOP, IDC_ADD_CRC};
constexpr std::array<int, 9> kTextEdits{IDC_CMD, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018};

}  // namespace

std::u16string& CZarozoradDlg::BoundText(int control_id) {
  return control_id == IDC_CMD ? m_strCmd : m_strAux[control_id - IDC_AUX_FIRST];
}

BOOL32& CZarozoradDlg::BoundCheck(int control_id) {
  return control_id == IDC_LOOP ? m_bLoop : m_bAddCrc;
}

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
static std::int32_t SelectedMode(bool manual, bool automatic) {
  return manual ? 0 : automatic ? 1 : -1;
}

// The members follow the controls as the operator changes them, so the tick reads them without
// waiting for this thread, and showing the members never undoes a change.
void CZarozoradDlg::TakeBoundControl(int id, int notification) {
  if (m_bFillingControls) return;
  if (notification == BN_CLICKED && (id == IDC_MANUAL_MODE || id == IDC_AUTO_MODE)) {
    KeepModeRadiosOutOfTabOrder();
    const std::int32_t mode = SelectedMode(IsChecked(IDC_MANUAL_MODE), IsChecked(IDC_AUTO_MODE));
    std::lock_guard<std::mutex> hold(m_lock);
    m_nMode = mode;
  } else if (notification == BN_CLICKED && (id == IDC_LOOP || id == IDC_ADD_CRC)) {
    const BOOL32 checked = IsChecked(id) ? 1 : 0;
    std::lock_guard<std::mutex> hold(m_lock);
    BoundCheck(id) = checked;
  } else if (notification == EN_CHANGE && (id == IDC_CMD || (id >= IDC_AUX_FIRST && id <= IDC_AUX_LAST))) {
    std::u16string text = ControlText(id);
    std::lock_guard<std::mutex> hold(m_lock);
    BoundText(id) = std::move(text);
  }
}

void CZarozoradDlg::UpdateData(bool save_and_validate) {
  if (save_and_validate) {
    const std::int32_t mode = SelectedMode(IsChecked(IDC_MANUAL_MODE), IsChecked(IDC_AUTO_MODE));
    std::array<BOOL32, kCheckBoxes.size()> checks{};
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) checks[i] = IsChecked(kCheckBoxes[i]) ? 1 : 0;
    std::array<std::u16string, kTextEdits.size()> texts;
    for (std::size_t i = 0; i < kTextEdits.size(); ++i) texts[i] = ControlText(kTextEdits[i]);
    std::lock_guard<std::mutex> hold(m_lock);
    m_nMode = mode;
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) BoundCheck(kCheckBoxes[i]) = checks[i];
    for (std::size_t i = 0; i < kTextEdits.size(); ++i) BoundText(kTextEdits[i]) = std::move(texts[i]);
    return;
  }

  // Take the members under the lock, fill the controls outside it.
  std::int32_t mode = 0;
  std::array<BOOL32, kCheckBoxes.size()> checks{};
  std::array<std::u16string, kTextEdits.size()> texts;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    mode = m_nMode;
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) checks[i] = BoundCheck(kCheckBoxes[i]);
    for (std::size_t i = 0; i < kTextEdits.size(); ++i) texts[i] = BoundText(kTextEdits[i]);
  }
  m_bFillingControls = true;
  // A value that names no radio of the group selects none of them.
  CheckDlgButton(m_hWnd, IDC_MANUAL_MODE, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_AUTO_MODE, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < kCheckBoxes.size(); ++i)
    CheckDlgButton(m_hWnd, kCheckBoxes[i], checks[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < kTextEdits.size(); ++i)
    SetDlgItemTextW(m_hWnd, kTextEdits[i], Wide(texts[i]));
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
