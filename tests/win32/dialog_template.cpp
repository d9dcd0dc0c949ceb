/*
 * Walks the packed bytes of an extended dialog template from front to back and copies them into
 * plain structs. A cursor moves past each field as it is taken, and strings vary in length, so
 * fields must be taken in their stored order, unused ones included. A missing resource or a plain,
 * non-extended template gives nullopt.
 */
#include "dialog_template.h"

namespace drv {

namespace {

class Reader {
 public:
  explicit Reader(const BYTE* at) : at_(at) {}
  template <typename T>
  T Take() {
    T value;
    // Copying the bytes lets a field be read at an address that does not suit its type's
    // alignment.
    memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::wstring String() {
    std::wstring text;
    for (wchar_t c; (c = Take<wchar_t>()) != 0;) text.push_back(c);
    return text;
  }
  // A name or an ordinal (0xFFFF, then the number); empty for none.
  std::wstring NameOrOrdinal() {
    const WORD first = Take<WORD>();
    if (first == 0) return L"";
    if (first == 0xFFFF) return L"#" + std::to_wstring(Take<WORD>());
    // The word already taken is the text's first character, so it goes in front of the rest.
    std::wstring text(1, static_cast<wchar_t>(first));
    return text + String();
  }
  // Counts from the template's start: offset 30 moves on to 32, and 32 stays.
  void AlignToDword(const BYTE* base) {
    while ((at_ - base) % 4 != 0) ++at_;
  }
  const BYTE* at_;
};

std::wstring ClassName(const std::wstring& cls) {
  if (cls == L"#128") return L"Button";
  if (cls == L"#129") return L"Edit";
  if (cls == L"#130") return L"Static";
  return cls;
}

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplate(HMODULE module, int id) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (found == nullptr) return std::nullopt;
  const auto* base = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  Reader r(base);
  if (r.Take<WORD>() != 1 || r.Take<WORD>() != 0xFFFF) return std::nullopt;  // not extended
  DialogTemplate t{};
  r.Take<DWORD>();  // help id
  t.ex_style = r.Take<DWORD>();
  t.style = r.Take<DWORD>();
  const WORD count = r.Take<WORD>();
  r.Take<short>();
  r.Take<short>();
  t.cx = r.Take<short>();
  t.cy = r.Take<short>();
  const std::wstring menu = r.NameOrOrdinal();
  t.menu = menu.empty() ? 0 : std::stoi(menu.substr(1));
  r.NameOrOrdinal();  // window class
  t.caption = r.String();
  // Without DS_SETFONT these fields are not stored at all, and taking them would shift everything
  // after.
  if (t.style & DS_SETFONT) {
    t.point_size = r.Take<WORD>();
    t.weight = r.Take<WORD>();
    r.Take<BYTE>();  // italic
    t.charset = r.Take<BYTE>();
    t.face = r.String();
  }
  for (WORD i = 0; i < count; ++i) {
    r.AlignToDword(base);
    TemplateItem item{};
    r.Take<DWORD>();  // help id
    item.ex_style = r.Take<DWORD>();
    item.style = r.Take<DWORD>();
    item.x = r.Take<short>();
    item.y = r.Take<short>();
    item.cx = r.Take<short>();
    item.cy = r.Take<short>();
    // An id stored as 0xFFFFFFFF becomes -1, the mark for no id.
    item.id = static_cast<int>(r.Take<DWORD>());
    item.cls = ClassName(r.NameOrOrdinal());
    item.text = r.NameOrOrdinal();
    const WORD extra = r.Take<WORD>();
    r.at_ += extra;
    t.items.push_back(item);
  }
  return t;
}

}  // namespace drv
