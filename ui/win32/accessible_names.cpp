#include "ui/win32/accessible_names.h"

#include <initguid.h>
#include <oleacc.h>

#include "res/resource_ids.h"

namespace vor {

namespace {

// As the Linux window names them: an edit by the label or frame it sits by, the view and the
// "..." button by texts of their own.
struct AccessibleText {
  int id;
  const MSAAPROPID& property;
  const wchar_t* text;
};

const AccessibleText kTexts[] = {
    {IDC_RX_VIEW, PROPID_ACC_NAME, L"受信データ"},
    {IDC_CMD_FILE, PROPID_ACC_NAME, L"Autoモード設定"},
    {IDC_BROWSE, PROPID_ACC_DESCRIPTION, L"コマンドファイルを開く"},
    {IDC_INTERVAL, PROPID_ACC_NAME, L"TimerStep[ms]"},
    {IDC_CMD, PROPID_ACC_NAME, L"コマンド[HEX]"},
    {IDC_CMD_LINE, PROPID_ACC_NAME, L"行目"},
};

}  // namespace

void NameEditsForAccessibility(HWND dlg) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  for (const AccessibleText& text : kTexts) {
    services->SetHwndPropStr(GetDlgItem(dlg, text.id), static_cast<DWORD>(OBJID_CLIENT),
                             CHILDID_SELF, text.property, text.text);
  }
  services->Release();
}

}  // namespace vor
