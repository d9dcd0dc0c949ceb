// Texts of the status panes and of the controls that the program sets directly. Any thread may
// set them; the user-interface thread shows the newest text of each.
#include <QThread>
#include <QTimer>

#include "ui/qt/widget_text.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

bool CZarozoradDlg::OnUserInterfaceThread() const { return QThread::currentThread() == thread(); }

void CZarozoradDlg::RequestShowing() {
  QMetaObject::invokeMethod(this, [this] { m_postedTexts.ShowPosted(); }, Qt::QueuedConnection);
}

void CZarozoradDlg::StartShowInterval() {
  QTimer::singleShot(PendingTexts::kMinShowIntervalMs, this,
                     [this] { m_postedTexts.ShowIntervalOver(); });
}

void CZarozoradDlg::ShowText(TextTarget target, const std::u16string& text) {
  const QString shown = QString::fromStdU16String(text);
  if (target.kind == TextTarget::Kind::Pane) {
    m_wndStatusBar.SetPaneText(target.id, shown);
  } else if (target.kind == TextTarget::Kind::PaneNote) {
    m_wndStatusBar.SetPaneNote(target.id, shown);
  } else if (QWidget* control = Control(target.id)) {
    if (target.kind == TextTarget::Kind::Tip) {
      control->setToolTip(shown);
    } else {
      SetWidgetText(control, shown);
    }
  }
}

}  // namespace vor
