// The data exchange between the bound members and their controls (app/bound_values.h).
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/qt/widget_text.h"
#include "ui/qt/zarozorad_dlg.h"

namespace vor {

void CZarozoradDlg::BindMembers() {
  // The members follow the controls as the operator changes them, so the tick reads them
  // without waiting for this thread, and showing the members never undoes a change.
  connect(m_modeRadios, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
    if (checked) m_shared.StoreBoundMode(index);
  });
  for (int id : kBoundCheckBoxes) {
    connect(static_cast<QCheckBox*>(Control(id)), &QCheckBox::toggled, this,
            [this, id](bool checked) { m_shared.StoreBoundCheck(id, checked ? 1 : 0); });
  }
  for (int id : kBoundTextEdits) {
    connect(static_cast<QLineEdit*>(Control(id)), &QLineEdit::textChanged, this,
            [this, id](const QString& text) {
              m_shared.StoreBoundText(id, text.toStdU16String());
            });
  }
}

void CZarozoradDlg::UpdateData(bool save_and_validate) {
  if (save_and_validate) {
    BoundValues values;
    values.mode = m_modeRadios->checkedId();  // -1 when no radio is selected
    for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
      values.checks[i] = static_cast<QCheckBox*>(Control(kBoundCheckBoxes[i]))->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
      values.texts[i] = WidgetText(Control(kBoundTextEdits[i])).toStdU16String();
    m_shared.StoreBoundValues(std::move(values));
    return;
  }

  // The controls' signals are held back meanwhile: the members already hold what the controls
  // are given.
  const BoundValues values = m_shared.TakeBoundValues();
  {
    const QSignalBlocker block(m_modeRadios);
    SelectMode(values.mode);
  }
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i) {
    auto* box = static_cast<QCheckBox*>(Control(kBoundCheckBoxes[i]));
    const QSignalBlocker block(box);
    box->setChecked(values.checks[i] != 0);
  }
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i) {
    QWidget* edit = Control(kBoundTextEdits[i]);
    const QSignalBlocker block(edit);
    SetWidgetText(edit, QString::fromStdU16String(values.texts[i]));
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
