#pragma once
// Names and descriptions of our own for the controls of the main window that nothing on screen
// names, the same in both windows: none of it appears on screen.
#include <span>

namespace vor {

struct AccessibleText {
  int id;
  const char16_t* name;         // null: the control's own text serves
  const char16_t* description;  // null: none
};

std::span<const AccessibleText> UnlabelledControlTexts();

}  // namespace vor
