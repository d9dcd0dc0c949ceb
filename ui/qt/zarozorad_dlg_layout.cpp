// The main window's look: the controls of template 102 at their dialog-unit places, menu 129
// and the status bar.
#include <span>
#include <vector>

#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/qt/accessible_names.h"
#include "ui/qt/control_factory.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/zarozorad_dlg.h"
#include "ui/window_template.h"

namespace vor {

namespace {

// A radio button goes into the group box that surrounds it, so that assistive tools announce the
// radios as one group, as the frame shows them.
void PutIntoSurroundingGroup(std::span<const DialogControl> controls,
                             const std::vector<QWidget*>& widgets, std::size_t radio) {
  const QRect place = widgets[radio]->geometry();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::GroupBox || !widgets[i]->geometry().contains(place))
      continue;
    widgets[radio]->setParent(widgets[i]);
    widgets[radio]->move(place.topLeft() - widgets[i]->pos());
    widgets[radio]->setVisible(controls[radio].Has(kVisible));
    return;
  }
}

}  // namespace

void CZarozoradDlg::CreateControls() {
  const DialogTemplate& dialog = MainDialogTemplate();
  setWindowTitle(QString::fromUtf16(dialog.caption));
  // "ＭＳ ゴシック" exists on Windows only; elsewhere a monospaced Japanese face stands in.
  setFont(DialogFont(QString::fromUtf16(dialog.face), FacePitch::Fixed, dialog.point_size));
  const DialogUnits units(fontMetrics());

  m_client = new QWidget(this);
  m_client->setFixedSize(units.Size(dialog.cx, dialog.cy));
  m_modeRadios = new QButtonGroup(this);
  m_modeRadios->setExclusive(true);

  const std::span<const DialogControl> controls = dialog.controls;
  std::vector<QWidget*> widgets;
  for (const DialogControl& control : controls) {
    QWidget* widget = CreateControl(control, units, m_client, *m_modeRadios);
    // A frame must not take the clicks meant for the controls that it surrounds.
    if (control.kind == ControlKind::GroupBox) widget->lower();
    widgets.push_back(widget);
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind == ControlKind::RadioPushButton)
      PutIntoSurroundingGroup(controls, widgets, i);
    const int labelled = LabelledControl(controls, i);
    if (labelled != kNoControlId) NameByLabel(widgets[i], Control(labelled));
  }
  QWidget* previous_tab_stop = nullptr;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i].IsTabStop()) continue;
    if (previous_tab_stop != nullptr) setTabOrder(previous_tab_stop, widgets[i]);
    previous_tab_stop = widgets[i];
  }
  NameUnlabelledControls(m_client);

  // The template gives the client area; the menu bar comes on top of it, and the window keeps
  // that size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(m_client);
}

void CZarozoradDlg::CreateMenu() {
  m_menuBar = new QMenuBar(this);
  m_menuBar->setNativeMenuBar(false);  // the menu belongs to the window, as its layout assumes
  // No accelerator table; every item is always enabled.
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = m_menuBar->addMenu(QString::fromUtf16(popup.text));
    for (const MenuItem& item : popup.items) {
      if (item.text == nullptr) {
        menu->addSeparator();
      } else {
        menu->addAction(QString::fromUtf16(item.text))
            ->setObjectName(QString::number(item.command));
      }
    }
  }
  layout()->setMenuBar(m_menuBar);
}

void CZarozoradDlg::CreateStatusBar() { m_wndStatusBar.Create(m_client); }

void CZarozoradDlg::FocusFirstTabStop() {
  for (const DialogControl& control : MainDialogTemplate().controls) {
    if (control.IsTabStop()) {
      Control(control.id)->setFocus();
      return;
    }
  }
}

}  // namespace vor
