/*
 * Compares the resources inside a built executable with the vor:: descriptions of its menu,
 * strings and dialogs, and with the project's version. CheckResources opens the file once and
 * passes that module handle to the helpers, so it has to stay loaded until the last of them
 * returns. The menu is turned into one string on each side and compared whole. A dialog is read
 * back with ReadDialogTemplate, compared as a frame by AsDescribed, then control by control after
 * AsCompiled has translated the description into Win32 classes and style bits. Results go through
 * Check, and a helper returns early where a failed check leaves nothing to read further.
 */
#include "resource_checks.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dialog_template.h"
#include "driver_support.h"
#include "res/resource_ids.h"
#include "ui/window_template.h"

namespace drv {

namespace {

// The menu's items as text=command;, pop-ups with their items in brackets.
std::wstring MenuTexts(HMENU menu) {
  std::wstring texts;
  // For a null menu the count is -1, so the loop does not run and the result is empty.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    // GetMenuItemID gives 0xFFFFFFFF for an item that opens a pop-up; the cast turns it into the
    // -1 that DescribedMenuTexts writes for its pop-ups.
    texts += std::wstring(text) + L"=" + std::to_wstring(static_cast<int>(GetMenuItemID(menu, i))) + L";";
    if (HMENU sub = GetSubMenu(menu, i)) texts += L"[" + MenuTexts(sub) + L"]";
  }
  return texts;
}

// wchar_t is 16 bits wide on Windows, like char16_t, so the same units can be read in place. A
// null text becomes an empty string, which then compares equal to an empty resource text.
std::wstring Wide(const char16_t* text) {
  return text == nullptr ? L"" : reinterpret_cast<const wchar_t*>(text);
}

// The menu as the resource script describes it, in the form of MenuTexts.
std::wstring DescribedMenuTexts() {
  std::wstring texts;
  for (const vor::MenuPopup& popup : vor::MainMenu()) {
    // A pop-up "A" holding item "B" with command 5 gives "A=-1;[B=5;]", character for character
    // what MenuTexts builds from the real menu.
    texts += Wide(popup.text) + L"=-1;[";
    for (const vor::MenuItem& item : popup.items)
      texts += Wide(item.text) + L"=" + std::to_wstring(item.command) + L";";
    texts += L"]";
  }
  return texts;
}

// Holds just the fields that need translating; identifier, position and size are compared straight
// from the description.
struct Win32Control {
  std::wstring cls;
  std::wstring text;
  DWORD style, ex_style;
};

// What the resource compiler makes of a control as the window's description reads it: a second
// reader of the same script, so that a control the description misreads differs here.
Win32Control AsCompiled(const vor::DialogControl& c) {
  using enum vor::ControlKind;
  struct Bit {
    vor::ControlStyle flag;
    DWORD style;
  };
  static constexpr Bit kWindowBits[] = {{vor::kVisible, WS_VISIBLE},
                                        {vor::kTabStop, WS_TABSTOP},
                                        {vor::kGroup, WS_GROUP},
                                        {vor::kVerticalScrollBar, WS_VSCROLL}};
  static constexpr Bit kEditBits[] = {
      {vor::kReadOnly, ES_READONLY}, {vor::kRightAligned, ES_RIGHT}, {vor::kAutoScroll, ES_AUTOHSCROLL}};
  // Starts as a child button, and the static and edit cases below replace the class.
  Win32Control out{L"Button", Wide(c.text), WS_CHILD, c.Has(vor::kSunken) ? DWORD{WS_EX_STATICEDGE} : 0};
  for (const Bit& bit : kWindowBits) out.style |= c.Has(bit.flag) ? bit.style : 0;
  switch (c.kind) {
    // The BS_ kinds are numbers in the low bits rather than separate flags. Combining them with OR
    // works because each case adds one kind while those bits are still zero.
    case GroupBox:
      out.style |= BS_GROUPBOX;
      break;
    case PushButton:
      out.style |= c.Has(vor::kDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case RadioPushButton:
      out.style |= BS_AUTORADIOBUTTON | BS_PUSHLIKE;
      break;
    case CheckBox:
      out.style |= BS_AUTOCHECKBOX;
      break;
    case Label:
    case Icon:
      out.cls = L"Static";
      // Right alignment maps to SS_RIGHT here but to ES_RIGHT for edits, which is why it is absent
      // from the window bits shared by all kinds. An icon ignores it.
      out.style |= c.kind == Icon ? SS_ICON : c.Has(vor::kRightAligned) ? SS_RIGHT : SS_LEFT;
      out.style |= c.Has(vor::kNoPrefix) ? SS_NOPREFIX : 0;
      // An icon's title is a resource ordinal, and the template reader reports ordinals as "#n",
      // so the described text is replaced by that form.
      if (c.kind == Icon) out.text = L"#" + std::to_wstring(IDR_MAINFRAME);
      break;
    case Edit:
    case ReceivedView:
      out.cls = L"Edit";
      out.style |= WS_BORDER | (c.kind == ReceivedView ? ES_MULTILINE : 0);
      for (const Bit& bit : kEditBits) out.style |= c.Has(bit.flag) ? bit.style : 0;
      break;
  }
  return out;
}

// Each control of the compiled template against the window's description, field by field.
void CheckControls(int dialog, const drv::DialogTemplate& t, const vor::DialogTemplate& described) {
  const std::string name = "dialog " + std::to_string(dialog);
  // The loop below indexes both lists with the same i, so unequal lengths must stop here.
  if (!Check(t.items.size() == described.controls.size(),
             name + " has the " + std::to_string(described.controls.size()) + " controls described"))
    return;
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    const drv::TemplateItem& got = t.items[i];
    const vor::DialogControl& want = described.controls[i];
    const Win32Control compiled = AsCompiled(want);
    // Controls are paired by position, so a changed order fails even if the set is the same. Class
    // names are compared without regard to case; styles must match in every bit.
    const bool same = _wcsicmp(got.cls.c_str(), compiled.cls.c_str()) == 0 && got.id == want.id &&
                      got.text == compiled.text && got.x == want.x && got.y == want.y && got.cx == want.cx &&
                      got.cy == want.cy && got.style == compiled.style && got.ex_style == compiled.ex_style;
    const auto fields = [](const std::wstring& cls, int id, const std::wstring& text, int x, int y, int cx,
                           int cy, DWORD style, DWORD ex_style) {
      return drv::Utf8(cls) + " " + std::to_string(id) + " \"" + drv::Utf8(text) + "\" " + std::to_string(x) +
             "," + std::to_string(y) + " " + std::to_string(cx) + "x" + std::to_string(cy) + " style " +
             std::to_string(style) + "/" + std::to_string(ex_style);
    };
    Check(same, name + " control " + std::to_string(i + 1) + " (" +
                    fields(compiled.cls, want.id, compiled.text, want.x, want.y, want.cx, want.cy,
                           compiled.style, compiled.ex_style) +
                    (same ? ") as described"
                          : ") not as described: " + fields(got.cls, got.id, got.text, got.x, got.y, got.cx,
                                                            got.cy, got.style, got.ex_style)));
  }
}

// Leaves out style, menu, weight and character set, which the callers test where they matter.
bool AsDescribed(const drv::DialogTemplate& t, const vor::DialogTemplate& described) {
  return t.cx == described.cx && t.cy == described.cy && t.caption == Wide(described.caption) &&
         t.face == Wide(described.face) && t.point_size == described.point_size;
}

void CheckMainTemplate(HMODULE module) {
  const auto t = drv::ReadDialogTemplate(module, IDD_ZAROZORAD_DIALOG);
  if (!Check(t.has_value(), "dialog 102 is an extended template")) return;
  const DWORD window = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
  // Comparing with the whole mask demands all its bits; a plain non-zero test would pass with one
  // of them. Other bits may be set, apart from the three excluded ones.
  Check((t->style & window) == window && !(t->style & (WS_MAXIMIZEBOX | WS_THICKFRAME | DS_CENTER)),
        "dialog 102: pop-up, visible, caption, system menu, minimise box, modal frame; no maximise "
        "box, sizing border or centring style");
  Check(t->ex_style & WS_EX_APPWINDOW, "dialog 102 has its own task-bar button");
  Check(AsDescribed(*t, vor::MainDialogTemplate()) && t->menu == IDR_MENU,
        "dialog 102: size, caption, font as described; menu 129");
  Check(t->weight == 400 && t->charset == SHIFTJIS_CHARSET, "dialog 102: normal weight, Shift-JIS");
  CheckControls(IDD_ZAROZORAD_DIALOG, *t, vor::MainDialogTemplate());
}

void CheckAboutTemplate(HMODULE module) {
  const auto t = drv::ReadDialogTemplate(module, IDD_ABOUTBOX);
  if (!Check(t.has_value(), "dialog 100 is an extended template")) return;
  Check(AsDescribed(*t, vor::AboutDialogTemplate()) && !(t->style & (WS_VISIBLE | DS_CENTER)),
        "dialog 100: size, caption, font as described, no position");
  CheckControls(IDD_ABOUTBOX, *t, vor::AboutDialogTemplate());
  const bool names_version = std::any_of(t->items.begin(), t->items.end(), [](const drv::TemplateItem& item) {
    return item.text == L"Vororuder Version " VOR_TEST_PROJECT_VERSION;
  });
  Check(names_version, "dialog 100 names the project's version");
}

// The file version, in numbers and in text, and the manifest's are the project's.
void CheckVersion(const std::wstring& exe, HMODULE module) {
  unsigned major = 0, minor = 0, patch = 0;
  swscanf(VOR_TEST_PROJECT_VERSION, L"%u.%u.%u", &major, &minor, &patch);
  // A file without version data gives size 0 and an empty buffer, which the next check reports
  // before anything is read.
  std::vector<char> info(GetFileVersionInfoSizeW(exe.c_str(), nullptr));
  if (!Check(
          !info.empty() && GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()),
          "the program has a version resource"))
    return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size);
  // Each 32-bit half packs two 16-bit parts: version 1.2.3 gives 0x00010002 and 0x00030000, the
  // fourth part being 0. The pointer leads into info, which must outlive it.
  Check(fixed != nullptr && fixed->dwFileVersionMS == (major << 16 | minor) &&
            fixed->dwFileVersionLS == patch << 16 && fixed->dwProductVersionMS == fixed->dwFileVersionMS &&
            fixed->dwProductVersionLS == fixed->dwFileVersionLS,
        "file and product version " + drv::Utf8(VOR_TEST_PROJECT_VERSION) + ".0");
  for (const wchar_t* key : {L"FileVersion", L"ProductVersion"}) {
    // Set to null for each key, so a failed lookup cannot pass on the text found for the previous
    // one.
    wchar_t* text = nullptr;
    // The block name is the language 0x0411 (Japanese) followed by code page 0x04b0 (1200,
    // Unicode), in hexadecimal.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + key;
    VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &size);
    Check(text != nullptr && std::wstring(text) == VOR_TEST_PROJECT_VERSION,
          drv::Utf8(key) + " " + drv::Utf8(VOR_TEST_PROJECT_VERSION));
  }
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  const char* manifest =
      found ? static_cast<const char*>(LockResource(LoadResource(module, found))) : nullptr;
  const std::string wanted = "name=\"Vororuder\" version=\"" + drv::Utf8(VOR_TEST_PROJECT_VERSION) + ".0\"";
  // The manifest is raw bytes with no guaranteed terminator, so its length comes from the resource
  // size. The null test has to come first. The search is literal: attribute order and spacing
  // count.
  Check(manifest != nullptr &&
            std::string(manifest, SizeofResource(module, found)).find(wanted) != std::string::npos,
        "the manifest's " + wanted);
}

}  // namespace

// The resources as the program carries them, read from its file: Wine keeps a window's menus
// to its own process, so they cannot be read from the window.
void CheckResources(const std::wstring& exe) {
  // Mapped as data, the file can be searched for resources without its code being run.
  const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!Check(module != nullptr, "the program's resources can be read")) return;
  const HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(IDR_MENU));
  Check(MenuTexts(menu) == DescribedMenuTexts(), "menu 129 as described: " + drv::Utf8(MenuTexts(menu)));
  // This menu belongs to no window, so nothing else would destroy it.
  DestroyMenu(menu);
  for (const vor::StringResource& string : vor::StringTable()) {
    // Zeroed for each string, so a missing resource reads as empty text and fails against a
    // non-empty description.
    wchar_t text[256] = {};
    LoadStringW(module, static_cast<UINT>(string.id), text, 256);
    Check(std::wstring(text) == Wide(string.text), "string " + std::to_string(string.id) + " as described");
  }
  CheckMainTemplate(module);
  CheckAboutTemplate(module);
  CheckVersion(exe, module);
  Check(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 48, 48, 0) != nullptr &&
            LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0) != nullptr,
        "icon 128 has its 48 and 16 pixel images");
  FreeLibrary(module);
}

}  // namespace drv
