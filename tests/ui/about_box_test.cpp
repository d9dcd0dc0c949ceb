// The About box opened from the Help menu.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ui/qt/about_dlg.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

using AboutBoxTest = WindowTest;

TEST_F(AboutBoxTest, MenuOpensTheBoxWithItsCaptionAndTexts) {
  ShowActive();
  bool inspected = false;
  // Registered before the command is triggered, because the test expects the box to be inspected
  // and gone by the time trigger returns.
  WhenModalOpens([&](QWidget* modal) {
    // Set before the assertions: a failed ASSERT leaves only this lambda, and the flag tells just
    // that a modal opened.
    inspected = true;
    auto* about = qobject_cast<CAboutDlg*>(modal);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral(u"バージョン情報 Zarozorad"));
    EXPECT_EQ(about->parentWidget(), &Dlg());
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label->text();
    EXPECT_EQ(texts, QStringList{QStringLiteral("Vororuder Version " VOR_TEST_PROJECT_VERSION)});
    auto* ok = about->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());

    const QFontMetrics metrics(about->font());
    EXPECT_EQ(about->font().pointSize(), 9);
    // The size is 235 by 55 dialog units, a quarter of the average character width and an eighth
    // of the font height each, rounded to the nearest pixel. An average width of 6 gives (2820 +
    // 4) / 8 = 353; a height of 15 gives (1650 + 8) / 16 = 103.
    EXPECT_EQ(about->width(), (2 * 235 * metrics.averageCharWidth() + 4) / 8);
    EXPECT_EQ(about->height(), (2 * 55 * metrics.height() + 8) / 16);
    ok->click();
  });
  Dlg().MenuCommand(32774)->trigger();
  EXPECT_TRUE(inspected);
  EXPECT_TRUE(Dlg().isVisible());
}

// Unlike in the main window, Enter and Escape end the About box; each opening is a new box.
TEST_F(AboutBoxTest, EnterAndEscapeCloseTheBox) {
  ShowActive();
  // Key_Return is the main key, Key_Enter the one on the keypad.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    bool closed = false;
    WhenModalOpens([&](QWidget* modal) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
      QTest::keyClick(modal, key);
      // Read inside the handler, while the box still exists.
      closed = !modal->isVisible();
    });
    Dlg().MenuCommand(32774)->trigger();
    EXPECT_TRUE(closed) << key;
  }
  EXPECT_TRUE(Dlg().isVisible());
  EXPECT_TRUE(exit_statuses_.empty());
}

}  // namespace
}  // namespace vor::test
