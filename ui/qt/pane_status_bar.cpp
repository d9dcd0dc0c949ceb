#include "ui/qt/pane_status_bar.h"

namespace vor {

PaneStatusBar::PaneStatusBar() {
  for (QLabel*& pane : panes_) {
    pane = new QLabel(this);
    pane->setTextFormat(Qt::PlainText);
  }
  setSizeGripEnabled(false);  // the window has a fixed size
  addWidget(panes_[0], 1);
  panes_[1]->setFixedWidth(kConnectionPaneWidth);
  addPermanentWidget(panes_[1]);
}

void PaneStatusBar::Create(QWidget* client) {
  setParent(client);
  const int height = sizeHint().height();
  setGeometry(0, client->height() - height, client->width(), height);
  show();
}

void PaneStatusBar::SetPaneText(int pane, const QString& text) {
  if (pane >= 0 && pane < kPaneCount) panes_[pane]->setText(text);
}

QString PaneStatusBar::PaneText(int pane) const {
  return pane >= 0 && pane < kPaneCount ? panes_[pane]->text() : QString();
}

const QLabel* PaneStatusBar::Pane(int pane) const {
  return pane >= 0 && pane < kPaneCount ? panes_[pane] : nullptr;
}

}  // namespace vor
