#pragma once
// The two-pane status bar (msctls_statusbar32) along the bottom edge of the dialog: pane 0 takes
// every width that pane 1 leaves, pane 1 is 50 pixels. A pane with a note has a tooltip: its
// text, then the note on lines of its own.
#include <windows.h>

#include <string>

namespace vor {

class StatusBar {
 public:
  static constexpr int kPaneCount = 2;
  static constexpr int kConnectionPaneWidth = 50;

  // False when the bar or its panes cannot be made; the program then goes on without it.
  bool Create(HWND parent, int control_id);
  // False when there is no bar or no such pane.
  bool SetPaneText(int pane, const std::u16string& text);
  void SetPaneNote(int pane, const std::u16string& note);

  HWND m_hWnd = nullptr;

 private:
  void ShowTip(int pane);

  std::u16string m_texts[kPaneCount];
  std::u16string m_notes[kPaneCount];
  HWND m_hTips = nullptr;
};

}  // namespace vor
