#include "ui/win32/zarozorad_dlg.h"

#include <commdlg.h>

#include <vector>

#include "app/text.h"
#include "platform/termination_requests.h"
#include "ui/win32/application_name.h"
#include "res/resource_ids.h"
#include "ui/win32/wide_text.h"

namespace vor {

CZarozoradDlg::CZarozoradDlg(const SettingsFile& settings)
    : DlgCore(static_cast<DlgView&>(*this)),
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_startSettings(settings) {}

// The workers post to this window: they must be gone before any part of it is.
CZarozoradDlg::~CZarozoradDlg() { TearDownConnection(); }

void CZarozoradDlg::DoModal() {
  m_uiThread = GetCurrentThreadId();
  const HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(IDD_ZAROZORAD_DIALOG), nullptr,
                                       DialogProc, reinterpret_cast<LPARAM>(this));
  if (hwnd == nullptr) return;
  // A console's Ctrl-C, Ctrl-Break or closing (when the program has a console) ends it as 終了
  // does. Before the window there is nothing to lose, so the system's default may end it then.
  CatchTerminationRequests();
  const TerminationRequestReceiver requests(
      [this] { Post([this] { CloseAndExit(*this, *this); }); });
  // A loop of its own rather than the system's modal one, so that every message passes
  // PreTranslateMessage before the dialog manager sees it.
  MSG msg;
  while (IsWindow(hwnd) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslateMessage(msg) || IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

INT_PTR CALLBACK CZarozoradDlg::DialogProc(HWND hwnd, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* dlg = reinterpret_cast<CZarozoradDlg*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, lparam);
    dlg->m_hWnd = hwnd;
  }
  auto* dlg = reinterpret_cast<CZarozoradDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return dlg != nullptr ? dlg->OnMessage(message, wparam) : FALSE;
}

void CZarozoradDlg::ShowMessageBox(const std::u16string& text, MessageIcon icon) {
  const UINT type = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : 0);
  MessageBoxW(m_hWnd, Wide(text), Wide(ApplicationName()), type);
}

std::optional<std::string> CZarozoradDlg::ChooseCommandFile() {
  std::vector<wchar_t> path(32768, L'\0');  // the longest path the system takes
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = L"CMDS Files (*.cmd;*.cmds)\0*.cmd;*.cmds\0";
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  // The working directory stays: the default log folder "./" is relative to it.
  dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST |
                 OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return ToUtf8(FromWide(path.data()));
}

}  // namespace vor
