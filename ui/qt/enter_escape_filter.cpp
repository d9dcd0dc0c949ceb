#include "ui/qt/enter_escape_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace vor {

EnterEscapeFilter::EnterEscapeFilter(QWidget* window) : window_(window) {
  qApp->installEventFilter(this);
}

bool EnterEscapeFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // The menu bar keeps its keys: with the menus it works like a window of its own.
  return widget != nullptr && widget->window() == window_ && !qobject_cast<QMenuBar*>(widget);
}

}  // namespace vor
