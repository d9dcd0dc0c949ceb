// Runs the real program and, once its window's modal run has started, ends it the way
// VOR_DRIVER_ACTION names: "close" (the close box), "exit" (menu 終了(&Q)) or "none". The close
// operations end the process themselves with status 0; any other status means they did not.
#include <cstdlib>

#include <QApplication>
#include <QTimer>

#include "ui/qt/zarozorad_app.h"
#include "ui/qt/zarozorad_dlg.h"

namespace {

constexpr int kStillRunning = 4;

void EndTheRunOnceItStarts() {
  QTimer::singleShot(0, [] {
    const QString how = qEnvironmentVariable("VOR_DRIVER_ACTION");
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dlg = qobject_cast<vor::CZarozoradDlg*>(window);
      if (dlg == nullptr) continue;
      if (how == QLatin1String("close")) dlg->close();
      if (how == QLatin1String("exit")) dlg->MenuCommand(32773)->trigger();
    }
    std::_Exit(kStillRunning);
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(EndTheRunOnceItStarts)

static vor::CZarozoradApp theApp;

int main(int argc, char** argv) {
  theApp.Run(argc, argv);
  return kStillRunning + 1;
}
