#pragma once
// The controls of the dialog templates, as the templates list them.
#include <span>

namespace vor {

enum class ControlKind {
  GroupBox,
  Label,
  Edit,
  ReceivedView,     // multi-line, read-only, vertical scroll bar, long lines do not wrap
  PushButton,
  RadioPushButton,  // an automatic radio button drawn as a push button
  CheckBox,
};

enum ControlStyle : unsigned {
  kTabStop = 1u << 0,
  kReadOnly = 1u << 1,
  kRightAligned = 1u << 2,
  kHidden = 1u << 3,
};

constexpr int kNoControlId = -1;

struct DialogControl {
  ControlKind kind;
  int id;
  const char16_t* text;
  int x, y, cx, cy;  // dialog units
  unsigned style;
  // For a label or group box: the control whose name it gives to assistive tools.
  int labels = kNoControlId;
};

struct DialogSize {
  int cx, cy;  // dialog units
};

// Template 102: the main window. Template order is also the tab order.
constexpr DialogSize kMainDialogSize{296, 277};
std::span<const DialogControl> MainDialogControls();

// Template 100: the About box.
constexpr DialogSize kAboutDialogSize{235, 55};

}  // namespace vor
