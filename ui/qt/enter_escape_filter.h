#pragma once
// Swallows Enter and Escape for one window and its children before any widget sees them, so
// they neither act in the focused control nor reach the dialog's default button or its cancel.
// Other windows of the program (About box, message boxes, file dialog, menus) keep both keys.
#include <QObject>
#include <QWidget>

namespace vor {

class EnterEscapeFilter : public QObject {
  Q_OBJECT

 public:
  // Watches the whole application for as long as the filter lives.
  explicit EnterEscapeFilter(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace vor
