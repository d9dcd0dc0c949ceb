// Which handler each menu command and button runs, and the window's own handlers: the close
// operations and the About box.
#include <QAbstractButton>
#include <QCloseEvent>

#include "ui/qt/about_dlg.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

namespace {

// Plain functions rather than member pointers: a pointer to a member of one base class called
// through the window trips the undefined-behaviour checker of some compilers.
using Handler = void (*)(CZarozoradDlg&);

struct MessageMapEntry {
  int id;  // menu command or button identifier
  Handler handler;
};

const MessageMapEntry kMessageMap[] = {
    {32773, [](CZarozoradDlg& dlg) { dlg.OnExit(); }},
    {32774, [](CZarozoradDlg& dlg) { dlg.OnAbout(); }},
    {32771, [](CZarozoradDlg& dlg) { dlg.OnConnect(); }},
    {32772, [](CZarozoradDlg& dlg) { dlg.OnDisconnect(); }},
    {1001, [](CZarozoradDlg& dlg) { dlg.OnManualMode(); }},
    {1002, [](CZarozoradDlg& dlg) { dlg.OnAutoMode(); }},
    {1004, [](CZarozoradDlg& dlg) { dlg.OnBrowseCmdFile(); }},
    {1008, [](CZarozoradDlg& dlg) { dlg.OnCalcCrc(); }},
    {1009, [](CZarozoradDlg& dlg) { dlg.OnSend(); }},
};

}  // namespace

void CZarozoradDlg::ConnectMessageMap() {
  for (const MessageMapEntry& entry : kMessageMap) {
    const auto run = [this, handler = entry.handler] { handler(*this); };
    if (QAction* item = MenuCommand(entry.id)) {
      connect(item, &QAction::triggered, this, run);
    } else {
      connect(static_cast<QAbstractButton*>(Control(entry.id)), &QAbstractButton::clicked, this,
              run);
    }
  }
}

// The close box, Alt+F4 and the window menu's Close all end up here.
void CZarozoradDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnClose();
}

void CZarozoradDlg::OnClose() { TearDownAndExit(); }

void CZarozoradDlg::OnExit() { TearDownAndExit(); }

void CZarozoradDlg::TearDownAndExit() {
  if (m_bConnected) TearDownConnection();
  m_processExit(0);
}

void CZarozoradDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace vor
