// Which handler each message, menu command and button runs, and the window's own handlers:
// initialisation, the system menu's About entry, the minimised icon, the close operations and
// the end of the session.
#include "platform/processor_affinity.h"
#include "ui/command_table.h"
#include "ui/process_exit.h"
#include "ui/win32/about_dlg.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/centre_window.h"
#include "res/resource_ids.h"
#include "ui/win32/window_messages.h"
#include "ui/win32/zarozorad_dlg.h"
#include "ui/window_rules.h"

namespace vor {

INT_PTR CZarozoradDlg::OnMessage(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_SYSCOMMAND:
      return OnSysCommand(static_cast<UINT>(wparam)) ? TRUE : FALSE;
    case WM_PAINT:
      return OnPaint() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:  // one of the messages whose result a dialog returns directly
      return reinterpret_cast<INT_PTR>(m_hIcon);
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession();
    case WM_ENDSESSION:
      OnEndSession(wparam != FALSE);
      return TRUE;
    case WM_COMMAND:
      return OnCommand(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    case kWmPostedTexts:
      m_postedTexts.ShowPosted();
      return TRUE;
    case kWmPostedAction:
      OnPostedAction();
      return TRUE;
    case WM_TIMER:
      if (wparam != kShowIntervalTimer) return FALSE;
      OnShowIntervalOver();
      return TRUE;
    default:
      return FALSE;
  }
}

bool CZarozoradDlg::OnCommand(int id, int notification) {
  TakeBoundControl(id, notification);
  // Menu commands come with notification 0, as do button clicks (BN_CLICKED).
  if (notification != BN_CLICKED) return false;
  return RunCommand(id, *this, *this);
}

// Enter and Escape reach neither the focused control nor the dialog's default-button and cancel
// handling (a multi-line edit would otherwise close the window on Escape).
bool CZarozoradDlg::PreTranslateMessage(const MSG& msg) const {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE))
    return false;
  return msg.hwnd == m_hWnd || IsChild(m_hWnd, msg.hwnd);
}

BOOL CZarozoradDlg::OnInitDialog() {
  CentreWindow(m_hWnd);
  if (HMENU system_menu = GetSystemMenu(m_hWnd, FALSE)) {
    wchar_t about[256] = {};
    if (LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, about, 256) > 0) {
      AppendMenuW(system_menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(system_menu, MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  InitState(m_startSettings);
  m_wndStatusBar.Create(m_hWnd, IDC_STATUS_BAR);
  ConfineToFirstProcessor();
  NameEditsForAccessibility(m_hWnd);
  ShowStartState(m_startSettings);
  return TRUE;  // the focus goes to the first tab stop, the received-data view
}

// Every other system command, Close included, keeps the default handling.
bool CZarozoradDlg::OnSysCommand(UINT id) {
  if (!OpensAboutBox(id)) return false;
  OnAbout();
  return true;
}

bool CZarozoradDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) return false;
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  const IconPosition at = MinimisedIconPosition(client.right - client.left,
                                                client.bottom - client.top,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON));
  DrawIcon(dc, at.x, at.y, m_hIcon);
  EndPaint(m_hWnd, &paint);
  return true;
}

void CZarozoradDlg::OnClose() { CloseAndExit(*this, *this); }

void CZarozoradDlg::OnExit() { CloseAndExit(*this, *this); }

void CZarozoradDlg::EndProcess(int status) { ExitProcessNow(status); }

// The session may end: nothing is torn down yet, as another program may still refuse it.
BOOL CZarozoradDlg::OnQueryEndSession() {
  SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
  return TRUE;
}

// Once this returns the system may end the process at any moment, so the teardown is done here,
// as 終了 does it.
void CZarozoradDlg::OnEndSession(bool ending) {
  if (ending) CloseAndExit(*this, *this);
}

void CZarozoradDlg::OnAbout() { CAboutDlg(m_hWnd).DoModal(); }

}  // namespace vor
