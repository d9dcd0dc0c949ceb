#include "ui/qt/accessible_names.h"

#include <QGroupBox>
#include <QLabel>

#include "ui/accessible_texts.h"
#include "ui/qt/control_factory.h"

namespace vor {

void NameByLabel(QWidget* label, QWidget* labelled) {
  if (auto* text = qobject_cast<QLabel*>(label)) {
    text->setBuddy(labelled);
    // A copy of the present text: changing the label later does not update the name.
    labelled->setAccessibleName(text->text());
  } else if (auto* box = qobject_cast<QGroupBox*>(label)) {
    labelled->setAccessibleName(box->title());
  }
}

void NameUnlabelledControls(QWidget* client) {
  for (const AccessibleText& text : UnlabelledControlTexts()) {
    auto* control = client->findChild<QWidget*>(ControlName(text.id));
    if (text.name != nullptr) control->setAccessibleName(QString::fromUtf16(text.name));
    if (text.description != nullptr)
      control->setAccessibleDescription(QString::fromUtf16(text.description));
  }
}

}  // namespace vor
