/*
 * Keeps the raw text and note of each pane and derives label and tool tip from them. SetPaneText
 * and SetPaneNote each store their part and rebuild the tip through ShowTip, so they can be called
 * in either order. PaneText answers from the stored text because the label holds symbols instead
 * of control characters. A pane number out of range is ignored, or yields an empty text or null.
 */
#include "ui/qt/pane_status_bar.h"

#include <QTextDocument>

#include "ui/qt/control_pictures.h"

namespace vor {

namespace {

// A tool tip takes a text that looks like markup for markup; a pane's text is always plain.
QString PlainToolTip(const QString& text) {
  // The conversion escapes the markup, so a received "<b>" is shown as those three characters.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

}  // namespace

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
  // The bar is placed once, from the client's size at this moment, so the client must have its
  // final size before the call.
  const int height = sizeHint().height();
  setGeometry(0, client->height() - height, client->width(), height);
  // setParent leaves a widget hidden, even one that was visible before.
  show();
}

void PaneStatusBar::SetPaneText(int pane, const QString& text) {
  if (pane < 0 || pane >= kPaneCount) return;
  texts_[pane] = text;
  panes_[pane]->setText(OnOneLine(text));
  ShowTip(pane);
}

void PaneStatusBar::SetPaneNote(int pane, const QString& note) {
  if (pane < 0 || pane >= kPaneCount) return;
  notes_[pane] = note;
  ShowTip(pane);
}

void PaneStatusBar::ShowTip(int pane) {
  // Symbols are put in before the note is joined, so the line break that separates the two stays a
  // real one.
  const QString shown = OnOneLine(texts_[pane]);
  panes_[pane]->setToolTip(
      PlainToolTip(notes_[pane].isEmpty() ? shown : shown + u'\n' + notes_[pane]));
}

QString PaneStatusBar::PaneText(int pane) const {
  return pane >= 0 && pane < kPaneCount ? texts_[pane] : QString();
}

const QLabel* PaneStatusBar::Pane(int pane) const {
  return pane >= 0 && pane < kPaneCount ? panes_[pane] : nullptr;
}

}  // namespace vor
