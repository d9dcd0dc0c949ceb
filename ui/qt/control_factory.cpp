#include "ui/qt/control_factory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/qt/app_icon.h"
#include "ui/qt/dialog_style.h"
#include "ui/qt/radio_push_button.h"

namespace vor {

namespace {

// An icon control takes the size of the icon it shows, the system's 32 by 32 pixels.
constexpr int kSystemIconSize = 32;

QWidget* CreateWidget(const DialogControl& control, QWidget* parent, QButtonGroup& radios) {
  const QString text = QString::fromUtf16(control.text);
  const bool right = control.Has(kRightAligned);
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::Label: {
      auto* label = new QLabel(text, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignTop | (right ? Qt::AlignRight : Qt::AlignLeft));
      return label;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly(control.Has(kReadOnly));
      edit->setAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
      return edit;
    }
    case ControlKind::ReceivedView: {
      auto* view = new QPlainTextEdit(text, parent);
      view->setReadOnly(control.Has(kReadOnly));
      view->setLineWrapMode(control.Has(kAutoScroll) ? QPlainTextEdit::NoWrap
                                                     : QPlainTextEdit::WidgetWidth);
      view->setVerticalScrollBarPolicy(control.Has(kVerticalScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setFrameStyle(QFrame::StyledPanel |
                          (control.Has(kSunken) ? QFrame::Sunken : QFrame::Plain));
      // Tab moves on through the dialog, as in every other control.
      view->setTabChangesFocus(true);
      return view;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, parent);
      if (control.Has(kDefault)) {
        button->setDefault(true);
      } else {
        button->setAutoDefault(false);
      }
      return button;
    }
    case ControlKind::RadioPushButton: {
      auto* button = new RadioPushButton(text, parent);
      radios.addButton(button, static_cast<int>(radios.buttons().size()));
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      auto* style = new DialogStyle;
      style->setParent(box);  // outlives the box's own teardown, which may still ask it
      box->setStyle(style);
      return box;
    }
    case ControlKind::Icon: {
      auto* icon = new QLabel(parent);
      icon->setPixmap(AppIcon().pixmap(kSystemIconSize, kSystemIconSize));
      return icon;
    }
  }
  return nullptr;
}

Qt::FocusPolicy FocusPolicyOf(const DialogControl& control) {
  // A hidden control can never have the focus; assistive tools must not offer it either.
  if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Label ||
      control.kind == ControlKind::Icon || !control.Has(kVisible))
    return Qt::NoFocus;
  // A control without a tab stop still takes the focus when clicked.
  return control.Has(kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

QRect PlaceOf(const DialogControl& control, const DialogUnits& units) {
  const QRect place = units.Rect(control.x, control.y, control.cx, control.cy);
  if (control.kind != ControlKind::Icon) return place;
  return QRect(place.topLeft(), QSize(kSystemIconSize, kSystemIconSize));
}

}  // namespace

QString ControlName(int id) { return QString::number(id); }

QWidget* CreateControl(const DialogControl& control, const DialogUnits& units, QWidget* parent,
                       QButtonGroup& radios) {
  QWidget* widget = CreateWidget(control, parent, radios);
  if (control.id != kNoControlId) widget->setObjectName(ControlName(control.id));
  widget->setFocusPolicy(FocusPolicyOf(control));
  widget->setGeometry(PlaceOf(control, units));
  if (!control.Has(kVisible)) widget->hide();
  return widget;
}

}  // namespace vor
