// Texts of the status panes and of the controls that the program sets directly. Any thread may
// set them; the user-interface thread shows the newest text of each.
#include "ui/win32/wide_text.h"
#include "ui/win32/window_messages.h"
#include "ui/win32/zarozorad_dlg.h"

namespace vor {

void CZarozoradDlg::SetPaneText(int pane, std::u16string text) {
  PostText({TextTarget::Kind::Pane, pane}, std::move(text));
}

void CZarozoradDlg::SetControlText(int control_id, std::u16string text) {
  PostText({TextTarget::Kind::Control, control_id}, std::move(text));
}

// On the user-interface thread the text is shown at once and replaces a text of the same target
// still waiting from a worker.
void CZarozoradDlg::PostText(TextTarget target, std::u16string text) {
  if (GetCurrentThreadId() == m_uiThread) {
    m_postedTexts.Drop(target);
    ShowText(target, text);
  } else if (m_postedTexts.Post(target, std::move(text))) {
    PostMessageW(m_hWnd, kWmPostedTexts, 0, 0);
  }
}

// The hand-over stays under way until the interval has passed, so posts meanwhile post nothing.
void CZarozoradDlg::OnPostedTexts() {
  for (const auto& [target, text] : m_postedTexts.Take()) ShowText(target, text);
  SetTimer(m_hWnd, kShowIntervalTimer, PendingTexts::kMinShowIntervalMs, nullptr);
}

void CZarozoradDlg::OnShowIntervalOver() {
  KillTimer(m_hWnd, kShowIntervalTimer);
  if (!m_postedTexts.EndIfNothingPending()) OnPostedTexts();
}

void CZarozoradDlg::ShowText(TextTarget target, const std::u16string& text) {
  if (target.kind == TextTarget::Kind::Pane) {
    m_wndStatusBar.SetPaneText(target.id, text);
  } else {
    SetDlgItemTextW(m_hWnd, target.id, Wide(text));
  }
}

}  // namespace vor
