#pragma once
// The main window (template 102): the dialog with its controls, menu and status bar around the
// program's state. The handlers of the other subsystems live in DlgCore; this class shows what
// they set and carries the operator's input into the bound members.
#include <functional>
#include <optional>
#include <string>

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QIcon>
#include <QMenuBar>

#include "app/dlg_core.h"
#include "app/dlg_view.h"
#include "app/settings.h"
#include "ui/command_table.h"
#include "ui/qt/enter_escape_filter.h"
#include "ui/qt/pane_status_bar.h"
#include "ui/texts_view.h"

namespace vor {

// The view comes before DlgCore, so the view that DlgCore keeps a reference to is built first.
class CZarozoradDlg : public QDialog,
                      public TextsView,
                      public DlgCore,
                      public WindowHandlers {
  Q_OBJECT

 public:
  using ProcessExit = std::function<void(int status)>;

  // settings: what start-up read, applied at the window's initialisation.
  explicit CZarozoradDlg(const SettingsFile& settings);
  ~CZarozoradDlg() override;

  // DlgView (the texts in TextsView)
  void Post(std::function<void()> action) override;
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override;
  void UpdateData(bool save_and_validate) override;
  std::optional<std::string> ChooseCommandFile() override;

  // The control with this identifier, null when there is none.
  QWidget* Control(int id) const;
  // The menu item of this command, null when there is none.
  QAction* MenuCommand(int command) const;

  // How the close operations end the process; tests that must go on running replace it.
  void SetProcessExit(ProcessExit exit);

  // Window handlers (message map in zarozorad_dlg_message_map.cpp).
  void OnClose();
  void OnExit() override;
  void OnAbout() override;
  void EndProcess(int status) override;

  PaneStatusBar m_wndStatusBar;
  QIcon m_hIcon;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // zarozorad_dlg_layout.cpp
  void CreateControls();
  void CreateMenu();
  void CreateStatusBar();
  void FocusFirstTabStop();

  // zarozorad_dlg_bindings.cpp
  void BindMembers();
  void SelectMode(int index);

  // zarozorad_dlg_message_map.cpp
  void ConnectMessageMap();

  // zarozorad_dlg_posting.cpp: the toolkit's part of the texts' hand-over
  bool OnUserInterfaceThread() const override;
  void RequestShowing() override;
  void StartShowInterval() override;
  void ShowText(TextTarget target, const std::u16string& text) override;

  void OnInitDialog(const SettingsFile& settings);

  QWidget* m_client = nullptr;  // the template's client area; the controls are its children
  QMenuBar* m_menuBar = nullptr;
  QButtonGroup* m_modeRadios = nullptr;
  EnterEscapeFilter m_enterEscapeFilter;
  ProcessExit m_processExit;
};

}  // namespace vor
