#pragma once
// What the window driver needs to work another process's windows: finding its dialogs, reading
// controls and panes, waiting for a state, and pictures of the screen.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace drv {

// Counts failed checks; each check prints one line.
bool Check(bool ok, const std::string& what);
int Failures();

// Polls `done` every 10 ms until it holds or `timeout_ms` has passed.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 8000);

struct Child {
  int id;
  std::wstring cls;
  std::wstring text;
  LONG style;
  HWND hwnd;
};
std::vector<Child> Children(HWND parent);

// A visible top-level dialog (class #32770) of process `pid` owned by `owner` (null: any owner)
// whose caption is `caption` (empty: any caption); null when there is none.
HWND FindDialog(DWORD pid, HWND owner, const std::wstring& caption);

std::wstring ItemText(HWND dlg, int id);
// Text of a status-bar pane, read through memory of the process that owns the bar.
std::wstring PaneText(HANDLE process, HWND status_bar, int pane);
// The right edges of a status bar's panes, read the same way (-1: to the bar's end).
std::vector<int> PaneRightEdges(HANDLE process, HWND status_bar);
// The texts of a list view's items, read the same way.
std::vector<std::wstring> ListViewItems(HANDLE process, HWND list);
std::wstring ClassName(HWND hwnd);
// The first descendant window of this class.
HWND FindDescendant(HWND parent, const std::wstring& cls);

// The whole screen as a 24-bit bitmap file.
void SaveScreen(const std::wstring& path);

std::string Utf8(const std::wstring& text);

}  // namespace drv
