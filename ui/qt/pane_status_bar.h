#pragma once
// The two-pane status bar: pane 0 takes every width that pane 1 leaves, pane 1 is 50 pixels.
// Each pane shows its text on one line, control characters as their symbols, and offers the
// whole of it as a tool tip, since a narrow pane shows only its beginning, with the pane's note
// below it.
#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace vor {

class PaneStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr int kPaneCount = 2;
  static constexpr int kConnectionPaneWidth = 50;

  PaneStatusBar();

  // Places the bar along the bottom edge of `client`, over its whole width.
  void Create(QWidget* client);

  void SetPaneText(int pane, const QString& text);
  // A note that the pane's tool tip adds on lines of its own below the text, whatever the text.
  void SetPaneNote(int pane, const QString& note);
  // The text as it was set, control characters included.
  QString PaneText(int pane) const;
  const QLabel* Pane(int pane) const;

 private:
  QLabel* panes_[kPaneCount];
  QString texts_[kPaneCount];
  QString notes_[kPaneCount];

  void ShowTip(int pane);
};

}  // namespace vor
