// Runs the real program, to be copied beside a settings file of its own name. Once the window's
// modal run has started it does what VOR_DRIVER_ACTION names (its arguments are the program's):
//   "panes"    prints the texts of the two status panes and pane 1's tool tip (its line ends as
//              "\n"), one a line, and ends with status 0;
//   "connect"  chooses "接続" and prints the text of pane 0 once that has run; the program then
//              goes on until something ends it.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QTimer>

#include "ui/qt/zarozorad_app.h"
#include "ui/qt/zarozorad_dlg.h"

namespace {

void PrintPane(const vor::CZarozoradDlg& dlg, int pane) {
  std::printf("%s\n", dlg.m_wndStatusBar.PaneText(pane).toStdString().c_str());
  std::fflush(stdout);
}

void ActOnceTheRunStarts() {
  QTimer::singleShot(0, [] {
    const QString what = qEnvironmentVariable("VOR_DRIVER_ACTION");
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dlg = qobject_cast<vor::CZarozoradDlg*>(window);
      if (dlg == nullptr) continue;
      if (what == QLatin1String("panes")) {
        PrintPane(*dlg, 0);
        PrintPane(*dlg, 1);
        const QString tip =
            dlg->m_wndStatusBar.Pane(1)->toolTip().replace(u'\n', QStringLiteral("\\n"));
        std::printf("%s\n", tip.toStdString().c_str());
        std::fflush(stdout);
        std::_Exit(0);
      }
      if (what == QLatin1String("connect")) {
        dlg->MenuCommand(32771)->trigger();
        PrintPane(*dlg, 0);
      }
    }
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ActOnceTheRunStarts)

static vor::CZarozoradApp theApp;

int main(int argc, char** argv) { return theApp.Run(argc, argv); }
