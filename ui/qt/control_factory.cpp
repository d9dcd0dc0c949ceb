/*
 * Turns one template entry into a live Qt widget. CreateWidget picks the class and sets what
 * depends on the kind; CreateControl then adds what is common to all kinds: object name, focus
 * policy and hidden state. The entry's position, size and `labels` field are not applied here.
 * Radio buttons must be created in template order, since each takes its number from the count
 * already in the shared group.
 */
#include "ui/qt/control_factory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/qt/dialog_style.h"
#include "ui/qt/radio_push_button.h"

namespace vor {

namespace {

QWidget* CreateWidget(const DialogControl& control, QWidget* parent, QButtonGroup& radios) {
  const QString text = QString::fromUtf16(control.text);
  const bool right = (control.style & kRightAligned) != 0;
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::Label: {
      auto* label = new QLabel(text, parent);
      label->setTextFormat(Qt::PlainText);
      // setAlignment replaces both directions at once, and a label is vertically centred by
      // default, so the top flag has to be given along with the horizontal one.
      label->setAlignment(Qt::AlignTop | (right ? Qt::AlignRight : Qt::AlignLeft));
      return label;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly((control.style & kReadOnly) != 0);
      edit->setAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
      return edit;
    }
    case ControlKind::ReceivedView: {
      auto* view = new QPlainTextEdit(text, parent);
      view->setReadOnly((control.style & kReadOnly) != 0);
      view->setLineWrapMode(QPlainTextEdit::NoWrap);
      view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      // Tab moves on through the dialog, as in every other control.
      view->setTabChangesFocus(true);
      return view;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, parent);
      // In a QDialog push buttons are auto-default unless told otherwise, and Enter could then
      // press whichever one the dialog picks.
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::RadioPushButton: {
      auto* button = new RadioPushButton(text, parent);
      // The count is read before the button joins, so the first radio gets 0 and the second 1.
      // Without an explicit number the group would hand out negative ones.
      radios.addButton(button, static_cast<int>(radios.buttons().size()));
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      // setStyle takes no ownership, so each box gets a style of its own and becomes its parent to
      // have it freed.
      auto* style = new DialogStyle;
      style->setParent(box);  // outlives the box's own teardown, which may still ask it
      box->setStyle(style);
      return box;
    }
  }
  // Each ControlKind returns from its case above. A new kind needs a case too, because
  // CreateControl uses the result at once.
  return nullptr;
}

Qt::FocusPolicy FocusPolicyOf(const DialogControl& control) {
  // A hidden control can never have the focus; assistive tools must not offer it either.
  if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Label ||
      (control.style & kHidden) != 0)
    return Qt::NoFocus;
  // A control without a tab stop still takes the focus when clicked.
  return (control.style & kTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

QString ControlName(int id) { return QString::number(id); }

QWidget* CreateControl(const DialogControl& control, QWidget* parent, QButtonGroup& radios) {
  QWidget* widget = CreateWidget(control, parent, radios);
  // Several entries carry kNoControlId; naming them would give them all the same name, "-1".
  if (control.id != kNoControlId) widget->setObjectName(ControlName(control.id));
  widget->setFocusPolicy(FocusPolicyOf(control));
  // An explicit hide() makes the widget stay hidden when its parent is shown later.
  if ((control.style & kHidden) != 0) widget->hide();
  return widget;
}

}  // namespace vor
