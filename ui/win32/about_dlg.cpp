/*
 * Runs the About template as a modal box: DoModal blocks in the system's own message loop while
 * AboutProc centres the box and ends it on OK or cancel.
 */
#include "ui/win32/about_dlg.h"

#include "ui/win32/centre_window.h"
#include "res/resource_ids.h"

namespace vor {

namespace {

INT_PTR CALLBACK AboutProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CentreWindow(hwnd);
      // TRUE leaves the initial keyboard focus to the dialog manager.
      return TRUE;
    case WM_COMMAND:  // the close box and Escape come as IDCANCEL
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(hwnd, LOWORD(wparam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void CAboutDlg::DoModal() {
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), parent_, AboutProc, 0);
}

}  // namespace vor
