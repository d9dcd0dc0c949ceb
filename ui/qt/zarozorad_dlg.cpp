#include "ui/qt/zarozorad_dlg.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/qt/app_icon.h"
#include "ui/qt/application_name.h"
#include "ui/qt/command_file_dialog.h"
#include "ui/qt/control_pictures.h"
#include "ui/qt/control_factory.h"
#include "ui/process_exit.h"

namespace vor {

CZarozoradDlg::CZarozoradDlg(const SettingsFile& settings)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      DlgCore(static_cast<DlgView&>(*this)),
      m_hIcon(AppIcon()),
      m_enterEscapeFilter(this),
      m_processExit(ExitProcessNow) {
  CreateControls();
  CreateMenu();
  BindMembers();
  ConnectMessageMap();
  OnInitDialog(settings);
}

// The workers post to this window: they must be gone before any part of it is.
CZarozoradDlg::~CZarozoradDlg() { TearDownConnection(); }

void CZarozoradDlg::OnInitDialog(const SettingsFile& settings) {
  // Linux gives a program no system menu of its own, so the About entry that Windows appends
  // there (string 101 "バージョン情報 Zarozorad(&A)...", system command 16, see OpensAboutBox)
  // has no place here; the Help menu opens the same box.
  setWindowIcon(m_hIcon);
  InitState(settings);
  CreateStatusBar();
  // The process was confined to the first processor before the toolkit started its threads
  // (CZarozoradApp::Run), since the confinement must cover every thread of the program.
  ShowStartState(settings);
  FocusFirstTabStop();
}

void CZarozoradDlg::ShowMessageBox(const std::u16string& text, MessageIcon icon) {
  QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  ApplicationName(), AsMessageLines(QString::fromStdU16String(text)),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Queued behind what the user-interface thread is doing, so the worker that posts goes on; the
// window as the context drops what is still queued when it goes.
void CZarozoradDlg::Post(std::function<void()> action) {
  QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

std::optional<std::string> CZarozoradDlg::ChooseCommandFile() {
  QFileDialog dialog(this);
  SetUpCommandFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

QWidget* CZarozoradDlg::Control(int id) const {
  // The mode radios lie inside their group box.
  return m_client->findChild<QWidget*>(ControlName(id));
}

QAction* CZarozoradDlg::MenuCommand(int command) const {
  return m_menuBar->findChild<QAction*>(QString::number(command));
}

void CZarozoradDlg::SetProcessExit(ProcessExit exit) { m_processExit = std::move(exit); }

}  // namespace vor
