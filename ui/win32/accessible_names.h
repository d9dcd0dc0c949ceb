#pragma once
#include <windows.h>

namespace vor {

// Gives the main window's edits the names that screen readers and UI Automation clients
// announce, the same as the Linux window's: the template places no label directly before them,
// from which the system would take a name. The "..." button gets a description as well.
// Without the system's annotation service (Wine has none) they stay unnamed.
void NameEditsForAccessibility(HWND dlg);

}  // namespace vor
