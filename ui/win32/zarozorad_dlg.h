#pragma once
// The main window (template 102) as a Win32 dialog: the controls, menu and status bar around
// the program's state. The handlers of the other subsystems live in DlgCore; this class shows
// what they set and carries the operator's input into the bound members.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "app/dlg_core.h"
#include "app/dlg_view.h"
#include "app/settings.h"
#include "ui/command_table.h"
#include "ui/texts_view.h"
#include "ui/win32/status_bar.h"

namespace vor {

// The view comes before DlgCore, so the view that DlgCore keeps a reference to is built first.
class CZarozoradDlg : public TextsView, public DlgCore, public WindowHandlers {
 public:
  // settings: what start-up read, applied at the window's initialisation.
  explicit CZarozoradDlg(const SettingsFile& settings);
  ~CZarozoradDlg() override;

  // Creates the dialog from its template and runs its message loop. The close operations end
  // the process from inside the loop, so this returns only if the window goes some other way.
  void DoModal();

  // DlgView (the texts in TextsView)
  void Post(std::function<void()> action) override;
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override;
  void UpdateData(bool save_and_validate) override;
  std::optional<std::string> ChooseCommandFile() override;

  StatusBar m_wndStatusBar;
  HICON m_hIcon = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  // zarozorad_dlg_message_map.cpp
  // The message map: TRUE when the message is handled, otherwise the dialog's default follows.
  INT_PTR OnMessage(UINT message, WPARAM wparam);
  bool OnCommand(int id, int notification);
  bool PreTranslateMessage(const MSG& msg) const;
  BOOL OnInitDialog();
  bool OnSysCommand(UINT id);
  bool OnPaint();
  void OnClose();
  void OnExit() override;
  BOOL OnQueryEndSession();
  void OnEndSession(bool ending);
  void OnAbout() override;
  void EndProcess(int status) override;

  // zarozorad_dlg_bindings.cpp
  // Keeps the bound member of a control current as the operator changes it.
  void TakeBoundControl(int id, int notification);
  std::u16string ControlText(int control_id) const;
  bool IsChecked(int control_id) const;
  std::int32_t SelectedMode() const;
  void KeepModeRadiosOutOfTabOrder();

  // zarozorad_dlg_posting.cpp: the toolkit's part of the texts' hand-over, the posted actions
  bool OnUserInterfaceThread() const override;
  void RequestShowing() override;
  void StartShowInterval() override;
  void ShowText(TextTarget target, const std::u16string& text) override;
  void ShowTip(int control_id, const std::u16string& text);
  void OnShowIntervalOver();
  void OnPostedAction();

  HWND m_hWnd = nullptr;
  DWORD m_uiThread = 0;
  const SettingsFile m_startSettings;
  // The tooltips of the controls that have one; made with the first.
  HWND m_hTips = nullptr;
  std::mutex m_postedActionsLock;
  std::deque<std::function<void()>> m_postedActions;
  // Set while UpdateData fills the controls: their change notices carry nothing new.
  bool m_bFillingControls = false;
};

}  // namespace vor
