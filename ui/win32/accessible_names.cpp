#include "ui/win32/accessible_names.h"

#include <initguid.h>
#include <oleacc.h>

#include "ui/accessible_texts.h"
#include "ui/window_template.h"

namespace vor {

namespace {

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

void SetText(IAccPropServices& services, HWND control, const MSAAPROPID& property,
             const char16_t* text) {
  services.SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                          Wide(text));
}

}  // namespace

void NameEditsForAccessibility(HWND dlg) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  // As the Linux window names them: an edit by the label or frame it sits by, the view and the
  // "..." button by texts of their own.
  const auto controls = MainDialogTemplate().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const int labelled = LabelledControl(controls, i);
    if (labelled != kNoControlId)
      SetText(*services, GetDlgItem(dlg, labelled), PROPID_ACC_NAME, controls[i].text);
  }
  for (const AccessibleText& text : UnlabelledControlTexts()) {
    const HWND control = GetDlgItem(dlg, text.id);
    if (text.name != nullptr) SetText(*services, control, PROPID_ACC_NAME, text.name);
    if (text.description != nullptr)
      SetText(*services, control, PROPID_ACC_DESCRIPTION, text.description);
  }
  services->Release();
}

}  // namespace vor
