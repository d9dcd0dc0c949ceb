// Under a Japanese locale the toolkit's own texts are Japanese; the program's texts stay as they
// are under every locale.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/qt/toolkit_translations.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

class ToolkitTranslationsTest : public WindowTest {
 protected:
  void SetUp() override {
    // The translator goes in before WindowTest::SetUp builds the window, so the window's texts are
    // set with it in place. If the ASSERT fails, no window is built and the test body does not
    // run.
    translations_ = InstallToolkitTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(translations_, nullptr) << "no Japanese translations of the toolkit";
    WindowTest::SetUp();
  }

  // Removed with the translator, so the other tests see the untranslated toolkit.
  std::unique_ptr<QTranslator> translations_;
};

TEST_F(ToolkitTranslationsTest, FileDialogIsJapaneseAndKeepsTheFilterText) {
  bool inspected = false;
  // Queued before ChooseCommandFile, since the inspection has to run while that call is still
  // inside the modal dialog. A failed ASSERT leaves only the lambda, and WhenModalOpens then
  // closes the dialog.
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral(u"キャンセル"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral(u"開く(&O)"));
    // lookInLabel and fileTypeCombo are object names inside Qt's own dialog; a native platform
    // dialog would not have them.
    auto* look_in = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(look_in, nullptr);
    EXPECT_NE(look_in->text(), QStringLiteral("Look in:"));
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->currentText(), QStringLiteral("CMDS Files (*.cmd;*.cmds)"));
    static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_FALSE(Dlg().ChooseCommandFile().has_value());
  EXPECT_TRUE(inspected);
}

// Every text of the window and its menu, as it shows them.
QStringList WindowTexts(const CZarozoradDlg& dlg) {
  QStringList texts{dlg.windowTitle()};
  // findChildren follows the object tree, so two windows built alike give lists that can be
  // compared entry by entry.
  for (const QWidget* widget : dlg.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
    texts << WidgetText(widget);
  }
  for (const QAction* action : dlg.findChildren<QAction*>()) texts << action->text();
  return texts;
}

TEST_F(ToolkitTranslationsTest, WindowKeepsItsOwnTexts) {
  const QStringList japanese = WindowTexts(Dlg());
  // Destroying the translator takes it out of the application, so the second window is built
  // untranslated. The first list must be taken before this.
  translations_.reset();
  const CZarozoradDlg untranslated{SettingsFile{}};
  EXPECT_EQ(japanese, WindowTexts(untranslated));
  // Guards against two lists that agree only because both lack the menu texts.
  EXPECT_TRUE(japanese.contains(QStringLiteral(u"接続(&C)")));
}

}  // namespace
}  // namespace vor::test
