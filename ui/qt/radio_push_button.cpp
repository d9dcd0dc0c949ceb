/*
 * Gives a checkable push button the keyboard and accessibility behaviour of a radio button. The
 * constructor registers CreateAccessible, which Qt calls when it needs the accessible interface of
 * a widget. Arrow keys look up the neighbour in the button's QButtonGroup and click it, and
 * actions from assistive tools click the button itself. Unchecking the others is the group's work,
 * so a button outside a group is merely checkable.
 */
#include "ui/qt/radio_push_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QKeyEvent>

namespace vor {

namespace {

class RadioPushButtonAccessible : public QAccessibleWidget {
 public:
  explicit RadioPushButtonAccessible(RadioPushButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    // Without this the name would be the surrounding group box's title, the same for each radio.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return Button()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // The base class reports only general widget state, so the check state has to be added here.
    s.checkable = true;
    s.checked = Button()->isChecked();
    return s;
  }

  QStringList actionNames() const override {
    QStringList names;
    // A disabled radio offers neither action, in step with the test in doAction.
    if (widget()->isEnabled()) names << toggleAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
  }

  // Both a toggle and a press choose the radio. The click is queued, as a press of Qt's own
  // buttons is, so the tool's call returns before the handler opens any message box.
  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      if (widget()->isEnabled()) Button()->animateClick();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  // The cast holds because the constructor accepts only a RadioPushButton.
  QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* CreateAccessible(const QString& class_name, QObject* object) {
  // Qt asks the factory about widgets of other classes too; null lets it try further factories or
  // the base class.
  if (class_name != QLatin1String(RadioPushButton::staticMetaObject.className())) return nullptr;
  return new RadioPushButtonAccessible(static_cast<RadioPushButton*>(object));
}

}  // namespace

RadioPushButton::RadioPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // A local static is initialized once, so further buttons do not register the factory again.
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(CreateAccessible);
    return true;
  }();
  setCheckable(true);
  setAutoDefault(false);
}

void RadioPushButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) step = 1;
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) step = -1;
  const QList<QAbstractButton*> radios =
      group() != nullptr ? group()->buttons() : QList<QAbstractButton*>();
  const qsizetype here = radios.indexOf(this);
  // Arrows on the keypad carry KeypadModifier and still count as plain; with Shift, Ctrl or Alt
  // the key goes to the base class.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (step == 0 || here < 0 || !plain) {
    QPushButton::keyPressEvent(event);
    return;
  }
  const qsizetype count = radios.size();
  // Stopping before `count` leaves out the button itself. When no other radio is enabled and
  // shown, the key does nothing.
  for (qsizetype i = 1; i < count; ++i) {
    // The remainder keeps the sign of the dividend, hence the added `count`: with two radios, Left
    // from index 0 gives -1, then 1, the last radio.
    QAbstractButton* next = radios[((here + step * i) % count + count) % count];
    if (!next->isEnabled() || next->isHidden()) continue;
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next->click();
    return;
  }
}

}  // namespace vor
