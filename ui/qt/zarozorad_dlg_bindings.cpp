// The data exchange between the bound members and their controls: the mode radios 1001/1002,
// the check boxes 1005 and 1006, the command edit 1010 and the hidden edits 1011 to 1018.
#include <array>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/qt/widget_text.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

namespace {

constexpr int kCmdEdit = 1010;
constexpr int kLoopCheck = 1005;
constexpr std::array<int, 2> kCheckBoxes{kLoopCheck, 1006};
constexpr std::array<int, 9> kTextEdits{kCmdEdit, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018};
constexpr int kFirstAuxEdit = 1011;

}  // namespace

std::u16string& CZarozoradDlg::BoundText(int control_id) {
  return control_id == kCmdEdit ? m_strCmd : m_strAux[control_id - kFirstAuxEdit];
}

BOOL32& CZarozoradDlg::BoundCheck(int control_id) {
  return control_id == kLoopCheck ? m_bLoop : m_bAddCrc;
}

void CZarozoradDlg::BindMembers() {
  // The members follow the controls as the operator changes them, so the tick reads them
  // without waiting for this thread, and showing the members never undoes a change.
  connect(m_modeRadios, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
    if (!checked) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_nMode = index;
  });
  for (int id : kCheckBoxes) {
    connect(static_cast<QCheckBox*>(Control(id)), &QCheckBox::toggled, this,
            [this, id](bool checked) {
              std::lock_guard<std::mutex> hold(m_lock);
              BoundCheck(id) = checked ? 1 : 0;
            });
  }
  for (int id : kTextEdits) {
    connect(static_cast<QLineEdit*>(Control(id)), &QLineEdit::textChanged, this,
            [this, id](const QString& text) {
              std::lock_guard<std::mutex> hold(m_lock);
              BoundText(id) = text.toStdU16String();
            });
  }
}

void CZarozoradDlg::UpdateData(bool save_and_validate) {
  if (save_and_validate) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_nMode = m_modeRadios->checkedId();  // -1 when no radio is selected
    for (int id : kCheckBoxes)
      BoundCheck(id) = static_cast<QCheckBox*>(Control(id))->isChecked() ? 1 : 0;
    for (int id : kTextEdits) BoundText(id) = WidgetText(Control(id)).toStdU16String();
    return;
  }

  // Take the members under the lock, fill the controls outside it. The controls' signals are
  // held back meanwhile: the members already hold what the controls are given.
  std::int32_t mode = 0;
  std::array<BOOL32, kCheckBoxes.size()> checks{};
  std::array<std::u16string, kTextEdits.size()> texts;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    mode = m_nMode;
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) checks[i] = BoundCheck(kCheckBoxes[i]);
    for (std::size_t i = 0; i < kTextEdits.size(); ++i) texts[i] = BoundText(kTextEdits[i]);
  }
  {
    const QSignalBlocker block(m_modeRadios);
    SelectMode(mode);
  }
  for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) {
    auto* box = static_cast<QCheckBox*>(Control(kCheckBoxes[i]));
    const QSignalBlocker block(box);
    box->setChecked(checks[i] != 0);
  }
  for (std::size_t i = 0; i < kTextEdits.size(); ++i) {
    QWidget* edit = Control(kTextEdits[i]);
    const QSignalBlocker block(edit);
    SetWidgetText(edit, QString::fromStdU16String(texts[i]));
  }
}

void CZarozoradDlg::SelectMode(int index) {
  if (QAbstractButton* radio = m_modeRadios->button(index)) {
    radio->setChecked(true);
    return;
  }
  // A value that names no radio of the group selects none of them.
  m_modeRadios->setExclusive(false);
  for (QAbstractButton* button : m_modeRadios->buttons()) button->setChecked(false);
  m_modeRadios->setExclusive(true);
}

}  // namespace vor
