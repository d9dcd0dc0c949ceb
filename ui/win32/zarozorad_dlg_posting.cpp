// Texts of the status panes and of the controls that the program sets directly, tooltips and
// workers' message boxes. Any thread may set them; the user-interface thread shows the newest
// text of each.
#include <windows.h>
#include <commctrl.h>

#include "ui/win32/wide_text.h"
#include "ui/win32/window_messages.h"
#include "ui/win32/zarozorad_dlg.h"

namespace vor {

bool CZarozoradDlg::OnUserInterfaceThread() const { return GetCurrentThreadId() == m_uiThread; }

void CZarozoradDlg::RequestShowing() { PostMessageW(m_hWnd, kWmPostedTexts, 0, 0); }

void CZarozoradDlg::StartShowInterval() {
  SetTimer(m_hWnd, kShowIntervalTimer, PendingTexts::kMinShowIntervalMs, nullptr);
}

void CZarozoradDlg::OnShowIntervalOver() {
  KillTimer(m_hWnd, kShowIntervalTimer);
  m_postedTexts.ShowIntervalOver();
}

void CZarozoradDlg::ShowText(TextTarget target, const std::u16string& text) {
  switch (target.kind) {
    case TextTarget::Kind::Pane: m_wndStatusBar.SetPaneText(target.id, text); break;
    case TextTarget::Kind::PaneNote: m_wndStatusBar.SetPaneNote(target.id, text); break;
    case TextTarget::Kind::Control: SetDlgItemTextW(m_hWnd, target.id, Wide(text)); break;
    case TextTarget::Kind::Tip: ShowTip(target.id, text); break;
  }
}

void CZarozoradDlg::ShowTip(int control_id, const std::u16string& text) {
  if (!m_hTips) {
    m_hTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hTips) return;
  }
  std::u16string shown = text;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(m_hWnd, control_id));
  // A control gets its tool with its first tip; later tips only change the text.
  const bool known = SendMessageW(m_hTips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = const_cast<wchar_t*>(Wide(shown));
  SendMessageW(m_hTips, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
               reinterpret_cast<LPARAM>(&tool));
}

// Each action waits in its turn, one window message each; the worker that posted it goes on at
// once. An action that shows a box runs the next ones from the box's own message loop.
void CZarozoradDlg::Post(std::function<void()> action) {
  {
    std::lock_guard<std::mutex> hold(m_postedActionsLock);
    m_postedActions.push_back(std::move(action));
  }
  PostMessageW(m_hWnd, kWmPostedAction, 0, 0);
}

void CZarozoradDlg::OnPostedAction() {
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> hold(m_postedActionsLock);
    if (m_postedActions.empty()) return;
    action = std::move(m_postedActions.front());
    m_postedActions.pop_front();
  }
  action();
}

}  // namespace vor
