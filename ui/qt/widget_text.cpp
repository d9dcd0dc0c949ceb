/*
 * Reads and writes a widget's text according to its class at run time; null or a widget of another
 * class reads as empty and ignores writes.
 */
#include "ui/qt/widget_text.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/qt/control_pictures.h"

namespace vor {

QString WidgetText(const QWidget* widget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (auto* view = qobject_cast<const QPlainTextEdit*>(widget)) return view->toPlainText();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return QString();
}

void SetWidgetText(QWidget* widget, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* view = qobject_cast<QPlainTextEdit*>(widget)) {
    // WidgetText does not give back the same characters afterwards: a CR LF returns as a single
    // LF, and a lone CR as its symbol.
    view->setPlainText(AsEditLines(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  }
}

}  // namespace vor
