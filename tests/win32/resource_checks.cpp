/*
 * Compares the resources in the program's file with fixed expectations, without starting the
 * program. The file is mapped as data; the menu is flattened into one string and the two dialog
 * templates are parsed into structs, so each can be compared with literals. Most mismatches are
 * reported and the checks go on, but a failure that would leave nothing to index or dereference
 * ends its function early. The expected control table and the template are matched by position, so
 * their order matters.
 */
#include "resource_checks.h"

#include <windows.h>

#include <iterator>

#include "dialog_template.h"
#include "driver_support.h"

namespace drv {

namespace {

// The menu's items as text=command;, pop-ups with their items in brackets.
std::wstring MenuTexts(HMENU menu) {
  std::wstring texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    // GetMenuItemID gives -1 for an item that opens a pop-up and 0 for a separator, which has no
    // text either. A separator thus appears as "=0;" and a pop-up as its text, "=-1;" and then its
    // items in brackets.
    texts += std::wstring(text) + L"=" + std::to_wstring(static_cast<int>(GetMenuItemID(menu, i))) + L";";
    if (HMENU sub = GetSubMenu(menu, i)) texts += L"[" + MenuTexts(sub) + L"]";
  }
  return texts;
}

struct ExpectedControl {
  const wchar_t* cls;
  int id;  // -1: none
  const wchar_t* text;
  int x, y, cx, cy;
  DWORD style;  // the kind and the flags the control must have, WS_CHILD aside
  DWORD absent;  // flags it must not have
};

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// WS_VISIBLE is left out because these edits must be hidden; their table rows also list it as
// absent.
constexpr DWORD kAuxEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;

// Template 102 as the window's layout gives it, in template order (which is the tab order).
const ExpectedControl kMainControls[] = {
    {L"Button", -1, L"Autoモード設定", 75, 15, 214, 59, BS_GROUPBOX | WS_VISIBLE, WS_TABSTOP},
    {L"Button", -1, L"コマンド[HEX]", 7, 78, 282, 44, BS_GROUPBOX | WS_VISIBLE, WS_TABSTOP},
    {L"Edit", 1000, L"", 7, 130, 282, 124, kEdit | ES_MULTILINE | ES_READONLY | WS_VSCROLL, ES_WANTRETURN},
    {L"Button", 1001, L"マニュアル", 14, 29, 50, 18, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_VISIBLE, WS_TABSTOP},
    {L"Button", 1002, L"Auto", 14, 47, 50, 18, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE, WS_TABSTOP | WS_GROUP},
    {L"Edit", 1003, L"", 84, 33, 133, 14, kEdit | ES_READONLY, ES_RIGHT},
    {L"Button", 1004, L"...", 218, 33, 14, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {L"Button", 1005, L"Loop", 240, 51, 32, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {L"Button", 1006, L"CRC付加", 240, 34, 40, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {L"Button", -1, L"モード選択", 7, 15, 64, 59, BS_GROUPBOX | WS_VISIBLE, WS_TABSTOP},
    {L"Edit", 1007, L"", 245, 2, 43, 14, kEdit | ES_READONLY | ES_RIGHT, 0},
    {L"Button", 1008, L"CRC計算", 152, 180, 49, 17, BS_PUSHBUTTON | WS_TABSTOP, WS_VISIBLE},
    {L"Button", 1009, L"Send", 229, 93, 49, 17, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, BS_DEFPUSHBUTTON},
    {L"Edit", 1010, L"", 19, 95, 205, 14, kEdit, ES_READONLY},
    {L"Edit", 1011, L"", 39, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1012, L"", 57, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1013, L"", 75, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1014, L"", 94, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1015, L"", 112, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1016, L"", 130, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1017, L"", 171, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1018, L"", 190, 160, 15, 14, kAuxEdit, WS_VISIBLE},
    {L"Edit", 1019, L"", 84, 50, 41, 14, kEdit | ES_READONLY | ES_RIGHT, 0},
    {L"Static", -1, L"行目", 128, 53, 16, 10, SS_LEFT | WS_GROUP | WS_VISIBLE, 0},
    {L"Static", -1, L"TimerStep[ms]", 191, 5, 52, 10, SS_RIGHT | WS_GROUP | WS_VISIBLE, 0},
};

// The bits under `kind_mask` hold a number and not separate flags, so they must be equal as a
// whole, while the other wanted bits need only be present. For a button, BS_AUTORADIOBUTTON is 9
// and BS_DEFPUSHBUTTON is 1: a plain bit test for 1 would accept the radio button. Extra flags
// that are neither wanted nor absent are tolerated.
bool HasStyle(DWORD style, DWORD wanted, DWORD absent, DWORD kind_mask) {
  return (style & ~kind_mask & wanted & ~kind_mask) == (wanted & ~kind_mask) &&
         (style & kind_mask) == (wanted & kind_mask) && (style & absent) == 0;
}

void CheckMainTemplate(HMODULE module) {
  const auto t = drv::ReadDialogTemplate(module, 102);
  // Everything below dereferences `t`, so a missing template ends the function here.
  if (!Check(t.has_value(), "dialog 102 is an extended template")) return;
  const DWORD window = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
  // WS_CAPTION is made of two bits, so the result is compared with the whole set; a non-zero test
  // would pass with only some of them.
  Check((t->style & window) == window && !(t->style & (WS_MAXIMIZEBOX | WS_THICKFRAME | DS_CENTER)),
        "dialog 102: pop-up, visible, caption, system menu, minimise box, modal frame; no maximise "
        "box, sizing border or centring style");
  Check(t->ex_style & WS_EX_APPWINDOW, "dialog 102 has its own task-bar button");
  Check(t->cx == 296 && t->cy == 277 && t->caption == L"Vororuder" && t->menu == 129,
        "dialog 102: 296 x 277, caption Vororuder, menu 129");
  Check(t->point_size == 9 && t->face == L"ＭＳ ゴシック" && t->weight == 400 && t->charset == SHIFTJIS_CHARSET,
        "dialog 102: 9 point ＭＳ ゴシック, normal weight, Shift-JIS");
  // The loop indexes the table by the template's positions, so the counts must agree first.
  if (!Check(t->items.size() == std::size(kMainControls), "dialog 102 has 25 controls")) return;
  for (std::size_t i = 0; i < t->items.size(); ++i) {
    const drv::TemplateItem& got = t->items[i];
    const ExpectedControl& want = kMainControls[i];
    // Comparing with a std::wstring compares the characters, where two plain literals would
    // compare addresses. An edit has no kind number, so its mask is 0 and its whole style is
    // treated as flags.
    const DWORD kind_mask = want.cls == std::wstring(L"Button") ? BS_TYPEMASK : want.cls == std::wstring(L"Static") ? SS_TYPEMASK : 0;
    // Window class names do not depend on case, so "EDIT" in the template matches "Edit" in the
    // table.
    Check(_wcsicmp(got.cls.c_str(), want.cls) == 0 && got.id == want.id && got.text == want.text &&
              got.x == want.x && got.y == want.y && got.cx == want.cx && got.cy == want.cy &&
              HasStyle(got.style, want.style, want.absent, kind_mask),
          "control " + std::to_string(i + 1) + " (" + drv::Utf8(want.text) + " " + std::to_string(want.id) +
              ") as laid out (" + drv::Utf8(got.cls) + " " + std::to_string(got.id) + " " +
              std::to_string(got.x) + "," + std::to_string(got.y) + " " + std::to_string(got.cx) + "x" +
              std::to_string(got.cy) + " style " + std::to_string(got.style) + ")");
  }
  // Index 2 is edit 1000, the third row of the table.
  Check(t->items[2].ex_style & WS_EX_STATICEDGE, "the view has a sunken static edge");
}

void CheckAboutTemplate(HMODULE module) {
  const auto t = drv::ReadDialogTemplate(module, 100);
  // The value is tested before the size, so an absent template fails the check without being read.
  if (!Check(t.has_value() && t->items.size() == 3, "dialog 100 has 3 controls")) return;
  Check(t->cx == 235 && t->cy == 55 && t->caption == L"バージョン情報 Zarozorad" && t->point_size == 9 &&
            t->face == L"MS UI Gothic" && !(t->style & (WS_VISIBLE | DS_CENTER)),
        "dialog 100: 235 x 55, its caption, 9 point MS UI Gothic, no position");
  const drv::TemplateItem& icon = t->items[0];
  const drv::TemplateItem& version = t->items[1];
  const drv::TemplateItem& ok = t->items[2];
  // An icon control's text is the ordinal of its icon, which the template reader writes as "#128".
  Check(icon.text == L"#128" && (icon.style & SS_TYPEMASK) == SS_ICON && icon.x == 11 && icon.y == 17 &&
            icon.cx == 20 && icon.cy == 20,
        "icon 128 at 11, 17, 20 x 20");
  // Without SS_NOPREFIX a static control would take an ampersand as the mark of an underlined
  // letter.
  Check(version.text == L"Vororuder Version 1.5.0" && (version.style & SS_NOPREFIX) && version.x == 40 &&
            version.y == 10 && version.cx == 119 && version.cy == 8,
        "the version text at 40, 10, 119 x 8, ampersands as written");
  Check(ok.id == IDOK && ok.text == L"OK" && (ok.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (ok.style & WS_GROUP) && (ok.style & WS_TABSTOP) && ok.x == 178 && ok.y == 7 && ok.cx == 50 &&
            ok.cy == 16,
        "the default button OK at 178, 7, 50 x 16");
}

}  // namespace

// The resources as the program carries them, read from its file: Wine keeps a window's menus
// to its own process, so they cannot be read from the window.
void CheckResources(const std::wstring& exe) {
  // Mapped as a data file, the program is not run and its DLLs are not loaded, yet the resource
  // functions accept the handle.
  const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!Check(module != nullptr, "the program's resources can be read")) return;
  const HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(129));
  // The ampersands belong to the stored texts and mark the access keys, so they are compared too.
  Check(MenuTexts(menu) == L"ファイル(&F)=-1;[接続(&C)=32771;切断(&D)=32772;=0;終了(&Q)=32773;]"
                           L"ヘルプ(&H)=-1;[バージョン情報(&V)=32774;]",
        "menu 129: " + drv::Utf8(MenuTexts(menu)));
  // A loaded menu that belongs to no window is not freed by the system before the process ends.
  DestroyMenu(menu);
  // Zeroed first, so a missing string compares as empty and fails the check.
  wchar_t about[256] = {};
  LoadStringW(module, 101, about, 256);
  Check(std::wstring(about) == L"バージョン情報 Zarozorad(&A)...", "string 101");
  CheckMainTemplate(module);
  CheckAboutTemplate(module);
  Check(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 48, 48, 0) != nullptr &&
            LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0) != nullptr,
        "icon 128 has its 48 and 16 pixel images");
  // Freed last, because the menu, string, template and icon checks all read from this mapping.
  FreeLibrary(module);
}

}  // namespace drv
