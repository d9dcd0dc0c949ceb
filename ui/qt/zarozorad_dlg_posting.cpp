// Texts of the status panes and of the controls that the program sets directly. Any thread may
// set them; the user-interface thread shows the newest text of each.
#include "ui/qt/widget_text.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

void CZarozoradDlg::SetPaneText(int pane, std::u16string text) {
  m_postedTexts.Post({TextTarget::Kind::Pane, pane}, std::move(text));
}

void CZarozoradDlg::SetControlText(int control_id, std::u16string text) {
  m_postedTexts.Post({TextTarget::Kind::Control, control_id}, std::move(text));
}

void CZarozoradDlg::SetControlTextSource(int control_id, const TextSource& source) {
  m_postedTexts.Post({TextTarget::Kind::Control, control_id}, source);
}

void CZarozoradDlg::SetControlTip(int control_id, std::u16string text) {
  m_postedTexts.Post({TextTarget::Kind::Tip, control_id}, std::move(text));
}

void CZarozoradDlg::ShowText(TextTarget target, const std::u16string& text) {
  const QString shown = QString::fromStdU16String(text);
  if (target.kind == TextTarget::Kind::Pane) {
    m_wndStatusBar.SetPaneText(target.id, shown);
  } else if (QWidget* control = Control(target.id)) {
    if (target.kind == TextTarget::Kind::Tip) {
      control->setToolTip(shown);
    } else {
      SetWidgetText(control, shown);
    }
  }
}

}  // namespace vor
