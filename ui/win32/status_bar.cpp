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
  m_texts[pane] = text;
  if (!m_notes[pane].empty()) ShowTip(pane);
  UpdateWindow(m_hWnd);
  return true;
}

void StatusBar::SetPaneNote(int pane, const std::u16string& note) {
  if (m_hWnd == nullptr || pane < 0 || pane >= kPaneCount) return;
  m_notes[pane] = note;
  ShowTip(pane);
}

void StatusBar::ShowTip(int pane) {
  if (m_hTips == nullptr) {
    m_hTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_hTips == nullptr) return;
    // A width of its own makes the tooltip break its text at the line ends.
    SendMessageW(m_hTips, TTM_SETMAXTIPWIDTH, 0, 640);
  }
  std::u16string tip = m_texts[pane] + u"\r\n";
  for (const char16_t c : m_notes[pane]) {
    if (c == u'\n') tip += u'\r';
    tip += c;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = m_hWnd;
  tool.uId = static_cast<UINT_PTR>(pane);
  SendMessageW(m_hWnd, SB_GETRECT, pane, reinterpret_cast<LPARAM>(&tool.rect));
  // A pane gets its tool with its first tip; later tips only change the text.
  const bool known = SendMessageW(m_hTips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = const_cast<wchar_t*>(Wide(tip));
  SendMessageW(m_hTips, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace vor
