#include "app/qt_zarozorad_app.h"

#include <QApplication>

#include "platform/processor_affinity.h"
#include "platform/termination_requests.h"
#include "ui/qt/toolkit_translations.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

int CZarozoradApp::Run(int& argc, char** argv) {
  // Before the toolkit exists: it starts threads of its own, and all threads of the program
  // (window, receiver, timer) must share processor 0.
  ConfineToFirstProcessor();
  // From the start, so that a request during start-up waits for the window instead of ending
  // the program without its teardown.
  CatchTerminationRequests();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("vororuder"));  // the installed menu entry
  InitInstance();
  return 0;
}

bool CZarozoradApp::InitInstance() {
  const auto translations = InstallToolkitTranslations(QLocale::system());
  CZarozoradDlg dlg;
  const TerminationRequestReceiver requests([&dlg] { dlg.Post([&dlg] { dlg.OnClose(); }); });
  dlg.exec();
  return false;
}

}  // namespace vor
