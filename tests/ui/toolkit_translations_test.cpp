// Under a Japanese locale the toolkit's own texts are Japanese; the program's texts stay as they
// are under every locale.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "ui/qt/toolkit_translations.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

class ToolkitTranslationsTest : public WindowTest {
 protected:
  void SetUp() override {
    translations_ = InstallToolkitTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(translations_, nullptr) << "no Japanese translations of the toolkit";
    WindowTest::SetUp();
  }

  // Removed with the translator, so the other tests see the untranslated toolkit.
  std::unique_ptr<QTranslator> translations_;
};

TEST_F(ToolkitTranslationsTest, FileDialogIsJapaneseAndKeepsTheFilterText) {
  bool inspected = false;
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral(u"キャンセル"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral(u"開く(&O)"));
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

TEST_F(ToolkitTranslationsTest, MessageBoxKeepsItsTextAndCaption) {
  bool inspected = false;
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"コマンドファイルが読み込まれていません"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ui_tests"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  Dlg().ShowMessageBox(u"コマンドファイルが読み込まれていません", MessageIcon::Warning);
  EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace vor::test
