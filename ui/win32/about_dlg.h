#pragma once
// The About box (template 100). OK, Enter, Escape and the close box end it; it exchanges
// nothing and returns nothing of use.
#include <windows.h>

namespace vor {

class CAboutDlg {
 public:
  explicit CAboutDlg(HWND parent) : parent_(parent) {}
  void DoModal();

 private:
  HWND parent_;
};

}  // namespace vor
