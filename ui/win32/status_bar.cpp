#include "ui/win32/status_bar.h"

#include <commctrl.h>

#include "ui/win32/wide_text.h"

namespace vor {

bool StatusBar::Create(HWND parent, int control_id) {
  // CCS_BOTTOM: the bar places itself along the bottom edge of the client area.
  m_hWnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                           nullptr);
  if (m_hWnd == nullptr) return false;
  RECT client{};
  GetClientRect(parent, &client);
  // Each entry is the right edge of its pane.
  int right_edges[kPaneCount] = {client.right - kConnectionPaneWidth, -1};
  if (SendMessageW(m_hWnd, SB_SETPARTS, kPaneCount, reinterpret_cast<LPARAM>(right_edges)) == 0) {
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return false;
  }
  return true;
}

bool StatusBar::SetPaneText(int pane, const std::u16string& text) {
  if (m_hWnd == nullptr || pane < 0 || pane >= kPaneCount) return false;
  if (SendMessageW(m_hWnd, SB_SETTEXTW, pane, reinterpret_cast<LPARAM>(Wide(text))) == 0)
    return false;
  UpdateWindow(m_hWnd);
  return true;
}

}  // namespace vor
