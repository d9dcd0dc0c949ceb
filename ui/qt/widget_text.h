#pragma once
// The text of a control with an identifier: an edit, the received-data view or a button.
#include <QString>
#include <QWidget>

namespace vor {

QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);

}  // namespace vor
