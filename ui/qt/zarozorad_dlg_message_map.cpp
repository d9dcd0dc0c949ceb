// Which handler each menu command and button runs, and the window's own handlers: the close
// operations and the About box.
#include <QAbstractButton>
#include <QCloseEvent>

#include "ui/command_table.h"
#include "ui/qt/about_dlg.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

void CZarozoradDlg::ConnectMessageMap() {
  for (const CommandEntry& entry : kCommands) {
    const auto run = [this, handler = entry.run] { handler(*this, *this); };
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

void CZarozoradDlg::OnClose() { CloseAndExit(*this, *this); }

void CZarozoradDlg::OnExit() { CloseAndExit(*this, *this); }

void CZarozoradDlg::EndProcess(int status) { m_processExit(status); }

void CZarozoradDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace vor
