#include "ui/win32/accessible_names.h"

#include <initguid.h>
#include <oleacc.h>

#include "ui/win32/resource_ids.h"

namespace vor {

namespace {

struct EditName {
  int id;
  const wchar_t* name;  // the label or frame the edit sits by
};

const EditName kEditNames[] = {
    {IDC_RX_VIEW, L"受信データ"},
    {IDC_CMD_FILE, L"コマンドファイル"},
    {IDC_INTERVAL, L"TimerStep[ms]"},
    {IDC_CMD, L"コマンド[HEX]"},
    {IDC_CMD_LINE, L"行目"},
};

}  // namespace

void NameEditsForAccessibility(HWND dlg) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  for (const EditName& edit : kEditNames) {
    services->SetHwndPropStr(GetDlgItem(dlg, edit.id), static_cast<DWORD>(OBJID_CLIENT),
                             CHILDID_SELF, PROPID_ACC_NAME, edit.name);
  }
  services->Release();
}

}  // namespace vor
