#include "ui/qt/zarozorad_app.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>

#include "app/start_up.h"
#include "app/text.h"
#include "platform/processor_affinity.h"
#include "platform/termination_requests.h"
#include "ui/qt/toolkit_options.h"
#include "ui/qt/toolkit_translations.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

int CZarozoradApp::Run(int& argc, char** argv) {
  StartUp start = TakeCommandLine(std::vector<std::string>(argv + 1, argv + argc), QtOptions(),
                                  "man vororuder");
  if (start.exitStatus) {
    std::fputs(ToUtf8(start.text).c_str(), *start.exitStatus == 0 ? stdout : stderr);
    return *start.exitStatus;
  }
  m_settings = std::move(start.settings);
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
  CZarozoradDlg dlg(m_settings);
  const TerminationRequestReceiver requests([&dlg] { dlg.Post([&dlg] { dlg.OnClose(); }); });
  dlg.exec();
  return false;
}

}  // namespace vor
