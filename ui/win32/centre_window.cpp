/*
 * Picks a reference rectangle in screen coordinates and moves the window to its middle, keeping
 * size, stacking order and activation.
 */
#include "ui/win32/centre_window.h"

namespace vor {

void CentreWindow(HWND window) {
  RECT area{};
  // A hidden owner counts as none.
  if (const HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && IsWindowVisible(owner)) {
    GetWindowRect(owner, &area);
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  RECT own{};
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // With left 100, right 500 and width 200, x is 100 + (400 - 200) / 2 = 200.
  const int x = area.left + (area.right - area.left - width) / 2;
  const int y = area.top + (area.bottom - area.top - height) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vor
