#pragma once
// The windows as the resource script res/vororuder.rc.in describes them: the build reads dialogs
// 102 and 100, menu 129 and the string table out of it (res/make_window_template.py), so that the
// Linux window and the tests follow the one description that the Windows program carries.
#include <cstddef>
#include <span>

namespace vor {

enum class ControlKind {
  GroupBox,
  Label,
  Edit,
  ReceivedView,  // a multi-line edit
  PushButton,
  RadioPushButton,  // an automatic radio button drawn as a push button
  CheckBox,         // an automatic check box
  Icon,             // the application icon, at the system's icon size
};

// The window styles of a control that the Linux window follows; each is one style bit of the
// resource script.
enum ControlStyle : unsigned {
  kVisible = 1u << 0,
  kTabStop = 1u << 1,
  kGroup = 1u << 2,
  kReadOnly = 1u << 3,
  kRightAligned = 1u << 4,
  kAutoScroll = 1u << 5,  // text scrolls sideways as it grows instead of wrapping
  kVerticalScrollBar = 1u << 6,
  kSunken = 1u << 7,    // a sunken static edge
  kDefault = 1u << 8,   // the default push button
  kNoPrefix = 1u << 9,  // ampersands shown as written
};

constexpr int kNoControlId = -1;

struct DialogControl {
  ControlKind kind;
  int id;
  const char16_t* text;
  int x, y, cx, cy;  // dialog units
  unsigned style;

  bool Has(ControlStyle s) const { return (style & s) != 0; }
  // What the keyboard reaches with Tab: a hidden control never.
  bool IsTabStop() const { return Has(kTabStop) && Has(kVisible); }
};

struct DialogTemplate {
  int cx, cy;  // dialog units
  const char16_t* caption;
  const char16_t* face;
  int point_size;
  std::span<const DialogControl> controls;  // template order, which is also the tab order
};

struct MenuItem {
  const char16_t* text;  // null: a separator
  int command;
};

struct MenuPopup {
  const char16_t* text;
  std::span<const MenuItem> items;
};

struct StringResource {
  int id;
  const char16_t* text;
};

const DialogTemplate& MainDialogTemplate();   // 102
const DialogTemplate& AboutDialogTemplate();  // 100
std::span<const MenuPopup> MainMenu();        // 129: no accelerators, every item enabled
std::span<const StringResource> StringTable();

// The control whose name a label or group box gives to assistive tools, as a reader of the
// window takes it: a label names the edit beside it on its line, a group box the first edit it
// surrounds. kNoControlId when it names none.
int LabelledControl(std::span<const DialogControl> controls, std::size_t label);

}  // namespace vor
