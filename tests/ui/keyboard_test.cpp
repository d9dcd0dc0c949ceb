// Enter and Escape do nothing in the main window; Tab walks the tab stops in template order.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>

#include "window_fixture.h"

namespace vor::test {
namespace {

using KeyboardTest = WindowTest;

// What Enter or Escape could change: the bound members, the controls, the window's run.
struct Snapshot {
  std::int32_t mode;
  BOOL32 loop, add_crc;
  std::u16string cmd;
  QStringList texts;
  QList<bool> checked;
  // Compares the fields in declared order, so a field added to the struct is checked by the test
  // with no further change, provided Take fills it.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(CZarozoradDlg& dlg) {
  Snapshot s;
  {
    const SharedValues values = dlg.m_shared.Values();
    s.mode = values.mode;
    s.loop = values.loop;
    s.add_crc = values.add_crc;
    s.cmd = values.cmd;
  }
  // Ids 1000 to 1019 are the whole template, hidden controls included, so text that changes out of
  // sight is noticed as well.
  for (int id = 1000; id <= 1019; ++id) s.texts << WidgetText(dlg.Control(id));
  // The cast is unchecked: each id listed here must belong to a button.
  for (int id : {1001, 1002, 1005, 1006})
    s.checked << static_cast<QAbstractButton*>(dlg.Control(id))->isChecked();
  return s;
}

TEST_F(KeyboardTest, EnterAndEscapeChangeNothingAndDoNotClose) {
  ShowActive();
  QSignalSpy finished(&Dlg(), &QDialog::finished);
  // A QSignalSpy cannot be copied, so the list holds pointers, which qDeleteAll frees once the
  // counts have been read.
  QList<QSignalSpy*> clicks;
  for (int id : {1001, 1002, 1004, 1009})
    clicks << new QSignalSpy(static_cast<QAbstractButton*>(Dlg().Control(id)),
                             &QAbstractButton::clicked);
  QSignalSpy returns(static_cast<QLineEdit*>(Dlg().Control(1010)), &QLineEdit::returnPressed);
  // Taken once, before any key: all 24 presses (eight controls, three keys) are compared with this
  // same state, so small changes cannot add up unnoticed.
  const Snapshot before = Take(Dlg());

  // 1001 is no tab stop in the order checked further down, yet setFocus can still put the focus on
  // it.
  for (int focus : {1000, 1003, 1004, 1005, 1006, 1009, 1010, 1001}) {
    Dlg().Control(focus)->setFocus();
    // Stops the test if the control refused the focus, since the keys would then go to some other
    // widget and prove nothing about this one.
    ASSERT_EQ(QApplication::focusWidget(), Dlg().Control(focus));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(QApplication::focusWidget(), key);
      EXPECT_TRUE(Dlg().isVisible()) << focus << " key " << key;
      EXPECT_EQ(Take(Dlg()), before) << focus << " key " << key;
      EXPECT_EQ(QApplication::focusWidget(), Dlg().Control(focus)) << focus << " key " << key;
    }
  }
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(returns.count(), 0);
  for (QSignalSpy* spy : clicks) EXPECT_EQ(spy->count(), 0);
  qDeleteAll(clicks);
  EXPECT_TRUE(exit_statuses_.empty());
}

TEST_F(KeyboardTest, OtherKeysStillReachTheControls) {
  ShowActive();
  Dlg().Control(1010)->setFocus();
  // End drops any selection and puts the cursor after the existing 12,34,56,78,90, so the typing
  // appends instead of replacing.
  QTest::keyClick(Dlg().Control(1010), Qt::Key_End);
  QTest::keyClicks(Dlg().Control(1010), ",AB");
  EXPECT_EQ(Text(1010), QStringLiteral("12,34,56,78,90,AB"));
}

TEST_F(KeyboardTest, TabSkipsTheModeRadiosAndTheHiddenControls) {
  ShowActive();
  ASSERT_EQ(QApplication::focusWidget(), Dlg().Control(1000));
  QStringList order;
  // Nine stops and a tenth round: each name is noted before Tab is pressed, so the last entry
  // shows the walk wrapping back to 1000.
  for (int i = 0; i < 10; ++i) {
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order, QStringList({"1000", "1003", "1004", "1005", "1006", "1007", "1009", "1010",
                                "1019", "1000"}));
}

}  // namespace
}  // namespace vor::test
