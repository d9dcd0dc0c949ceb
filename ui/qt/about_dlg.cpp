#include "ui/qt/about_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "ui/qt/control_factory.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/dialog_units.h"
#include "ui/window_template.h"

namespace vor {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  const DialogTemplate& about = AboutDialogTemplate();
  setWindowTitle(QString::fromUtf16(about.caption));
  setFont(DialogFont(QString::fromUtf16(about.face), FacePitch::Proportional, about.point_size));
  const DialogUnits units(fontMetrics());
  setFixedSize(units.Size(about.cx, about.cy));

  QButtonGroup radios;  // the box has none
  for (const DialogControl& control : about.controls) {
    QWidget* widget = CreateControl(control, units, this, radios);
    // Every button of the box ends it, as OK does.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      connect(button, &QAbstractButton::clicked, this, &QDialog::accept);
  }
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace vor
