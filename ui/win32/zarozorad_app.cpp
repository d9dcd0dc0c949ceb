#include "ui/win32/zarozorad_app.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "ui/win32/zarozorad_dlg.h"

namespace vor {

bool CZarozoradApp::InitInstance(const SettingsFile& settings) {
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  // The file dialog and the accessibility annotations are COM services of this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CZarozoradDlg dlg(settings);
  dlg.DoModal();
  return false;
}

}  // namespace vor
