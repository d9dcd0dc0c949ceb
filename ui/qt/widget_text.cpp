#include "ui/qt/widget_text.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vor {

namespace {

// As in a Windows edit, only a CR LF pair breaks the line; Qt would break at a lone CR or LF
// too, so those are shown as their control pictures instead.
QString AsEditLines(const QString& text) {
  QString lines;
  lines.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      lines += u'\n';
      ++i;
    } else if (c == u'\r') {
      lines += QChar(0x240D);
    } else if (c == u'\n') {
      lines += QChar(0x240A);
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace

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
    view->setPlainText(AsEditLines(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  }
}

}  // namespace vor
