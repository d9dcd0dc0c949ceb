// Message boxes: OK only, the program's name as caption, no icon or the warning icon.
#include <QMessageBox>
#include <QTimer>

#include <thread>

#include "window_fixture.h"

namespace vor::test {
namespace {

using MessageBoxTest = WindowTest;

TEST_F(MessageBoxTest, ShowsTheTextWithTheProgramsNameAndTheAskedIcon) {
  const struct {
    MessageIcon icon;
    QMessageBox::Icon shown;
  } cases[] = {{MessageIcon::None, QMessageBox::NoIcon},
               {MessageIcon::Warning, QMessageBox::Warning}};
  for (const auto& c : cases) {
    bool inspected = false;
    WhenModalOpens([&](QWidget* modal) {
      inspected = true;
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), QStringLiteral("ui_tests"));
      EXPECT_EQ(box->text(), QStringLiteral(u"データ取得間隔が小さすぎます。\n> 1 "));
      EXPECT_EQ(box->icon(), c.shown);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      // Enter and Escape work as usual here.
      ASSERT_TRUE(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, Qt::Key_Return);
    });
    Dlg().ShowMessageBox(u"データ取得間隔が小さすぎます。\n> 1 ", c.icon);
    EXPECT_TRUE(inspected);
  }
}

// A box posted by a worker that must not wait: the worker goes on at once, the box comes up on
// the window's thread.
TEST_F(MessageBoxTest, BoxPostedFromAWorkerIsShownOnTheWindowThread) {
  std::thread worker([this] { Dlg().PostWarningBox(u"ログファイルに書き込めませんでした．x (y)"); });
  worker.join();  // returned without this thread handling anything
  bool inspected = false;
  QTimer::singleShot(0, [&] {
    WhenModalOpens([&](QWidget* modal) {
      inspected = true;
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QStringLiteral(u"ログファイルに書き込めませんでした．x (y)"));
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      box->accept();
    });
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return inspected; }));
}

}  // namespace
}  // namespace vor::test
