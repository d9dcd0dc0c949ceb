#pragma once
// Builds the widget of one template control.
#include <QButtonGroup>
#include <QWidget>

#include "ui/qt/dialog_units.h"
#include "ui/window_template.h"

namespace vor {

// The widget for `control`, a child of `parent` at the control's place, named after its
// identifier when it has one. Radio buttons join `radios`, numbered from 0 in template order.
QWidget* CreateControl(const DialogControl& control, const DialogUnits& units, QWidget* parent,
                       QButtonGroup& radios);

// The name under which a control with this identifier is found among its siblings.
QString ControlName(int id);

}  // namespace vor
