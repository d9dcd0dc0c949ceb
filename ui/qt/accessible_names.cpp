/*
 * Gives controls accessible names and descriptions, either copied from a visible label or taken
 * from a small table. The two functions work independently of each other.
 */
#include "ui/qt/accessible_names.h"

#include <QGroupBox>
#include <QLabel>

#include "res/resource_ids.h"
#include "ui/qt/control_factory.h"

namespace vor {

namespace {

struct AccessibleText {
  int id;
  const char16_t* name;         // null: the control's own text serves
  const char16_t* description;  // null: none
};

const AccessibleText kUnlabelled[] = {
    {IDC_RX_VIEW, u"受信データ", nullptr},
    {IDC_BROWSE, nullptr, u"コマンドファイルを開く"},
};

}  // namespace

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
  for (const AccessibleText& text : kUnlabelled) {
    // Each identifier in the table must belong to a descendant of client, since the result is used
    // directly.
    auto* control = client->findChild<QWidget*>(ControlName(text.id));
    // A null entry leaves what the control already has.
    if (text.name != nullptr) control->setAccessibleName(QString::fromUtf16(text.name));
    if (text.description != nullptr)
      control->setAccessibleDescription(QString::fromUtf16(text.description));
  }
}

}  // namespace vor
