#pragma once
// The About box (template 100). OK, Enter, Escape and the close box end it; it exchanges
// nothing and returns nothing of use.
#include <QDialog>

namespace vor {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);
  ~CAboutDlg() override;
};

}  // namespace vor
