#pragma once
// The two-pane status bar: pane 0 takes every width that pane 1 leaves, pane 1 is 50 pixels.
// Each pane shows its text on one line, control characters as their symbols, and offers the
// whole of it as a tool tip, since a narrow pane shows only its beginning.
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
  // The text as it was set, control characters included.
  QString PaneText(int pane) const;
  const QLabel* Pane(int pane) const;

 private:
  QLabel* panes_[kPaneCount];
  QString texts_[kPaneCount];
};

}  // namespace vor
