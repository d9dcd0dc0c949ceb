/*
 * Builds a fixed-size dialog whose layout is given in dialog units and converted to pixels from
 * the dialog's font. The child widgets are parented to the dialog, which deletes them.
 */
#include "ui/qt/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "res/version.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/dialog_template.h"
#include "ui/qt/dialog_units.h"

namespace vor {

namespace {
constexpr int kSystemIconSize = 32;
}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so only those listed here apply.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral(u"バージョン情報 Zarozorad"));
  // Set before the units are measured: fontMetrics() reads the current font, and every position
  // below depends on it.
  setFont(DialogFont(QStringLiteral("MS UI Gothic"), FacePitch::Proportional, 9));
  const DialogUnits units(fontMetrics());
  setFixedSize(units.Size(kAboutDialogSize.cx, kAboutDialogSize.cy));

  // An icon control takes the size of the icon it shows, the system's 32 by 32 pixels.
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(kSystemIconSize, kSystemIconSize));
  // Only the corner is taken from the converted rectangle; its size would vary with the font.
  icon->setGeometry(QRect(units.Rect(11, 17, 20, 20).topLeft(),
                          QSize(kSystemIconSize, kSystemIconSize)));

  // Plain text: ampersands are shown as written.
  auto* version = new QLabel(QStringLiteral("Vororuder Version " VOR_VERSION_TEXT), this);
  version->setTextFormat(Qt::PlainText);
  version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  version->setGeometry(units.Rect(40, 10, 119, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setGeometry(units.Rect(178, 7, 50, 16));
  // Lets Enter press the button.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace vor
