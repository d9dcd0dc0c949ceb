#pragma once
// An automatic radio button drawn as a push button. Assistive tools see a radio button, and
// choosing it through them, as through the mouse or the keyboard, is a click: the handler of the
// button runs, rather than the button only changing its state.
#include <QPushButton>

namespace vor {

class RadioPushButton : public QPushButton {
  Q_OBJECT

 public:
  RadioPushButton(const QString& text, QWidget* parent);

 protected:
  // The arrow keys choose the next or the previous radio of the group, in template order and
  // round, as in a Windows dialog; the toolkit would go only where the arrow points on screen.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vor
