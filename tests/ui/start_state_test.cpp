// The main window right after start-up: members, controls, menu, status bar and focus.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/window_template.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

using StartStateTest = WindowTest;

TEST_F(StartStateTest, MembersHoldTheirStartValues) {
  CZarozoradDlg& dlg = Dlg();
  const SharedValues values = dlg.m_shared.Values();
  EXPECT_FALSE(dlg.IsConnected());
  EXPECT_EQ(values.tx_pending, 0);
  EXPECT_EQ(values.auto_mode, 0);
  EXPECT_EQ(values.cmd_index, 0u);
  dlg.m_receiver.m_receiverThread.Claim();  // no receiver runs before connecting
  EXPECT_EQ(dlg.m_receiver.m_nRxCount, 0u);
  EXPECT_EQ(values.loop, 1);
  EXPECT_EQ(values.add_crc, 0);
  EXPECT_EQ(values.mode, 0);
  // No settings file lies beside the test program: the command text is the default one.
  EXPECT_EQ(values.cmd, u"12,34,56,78,90");
  for (const std::u16string& aux : values.aux) EXPECT_TRUE(aux.empty());
}

TEST_F(StartStateTest, ControlsShowTheirTextsAndTheBoundMembers) {
  // Every control shows its template text, but the command edit its bound member.
  int shown = 0;
  for (const DialogControl& control : MainDialogTemplate().controls) {
    if (control.id == kNoControlId) continue;
    ASSERT_NE(Dlg().Control(control.id), nullptr) << control.id;
    const QString text =
        control.id == 1010 ? QStringLiteral("12,34,56,78,90") : QString::fromUtf16(control.text);
    EXPECT_EQ(Text(control.id), text) << control.id;
    ++shown;
  }
  EXPECT_EQ(shown, 20);  // 1000 to 1019

  auto checked = [&](int id) {
    return static_cast<QAbstractButton*>(Dlg().Control(id))->isChecked();
  };
  EXPECT_TRUE(checked(1001));
  EXPECT_FALSE(checked(1002));
  EXPECT_TRUE(checked(1005));
  EXPECT_FALSE(checked(1006));
  EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("Vororuder"));
}

TEST_F(StartStateTest, ControlsHaveTheirStyles) {
  for (int id : {1003, 1007, 1019})
    EXPECT_TRUE(static_cast<QLineEdit*>(Dlg().Control(id))->isReadOnly()) << id;
  EXPECT_FALSE(static_cast<QLineEdit*>(Dlg().Control(1010))->isReadOnly());
  // The alignment also carries vertical bits, so AlignRight is tested with a mask instead of
  // comparing the whole value. Of 1011 to 1018 only the two ends are sampled.
  for (int id : {1007, 1019, 1011, 1018})
    EXPECT_TRUE(static_cast<QLineEdit*>(Dlg().Control(id))->alignment() & Qt::AlignRight) << id;

  auto* view = static_cast<QPlainTextEdit*>(Dlg().Control(1000));
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(view->frameShadow(), QFrame::Sunken);

  // The mode radios are push buttons that stay down, one of them at a time.
  auto* manual = qobject_cast<QPushButton*>(Dlg().Control(1001));
  auto* automatic = qobject_cast<QPushButton*>(Dlg().Control(1002));
  // qobject_cast gives null for another class, so these two checks cover the type as well as the
  // presence.
  ASSERT_NE(manual, nullptr);
  ASSERT_NE(automatic, nullptr);
  // Manual starts checked, so checking the other must release it; the step back shows that the
  // exclusion works both ways.
  automatic->setChecked(true);
  EXPECT_FALSE(manual->isChecked());
  manual->setChecked(true);
  EXPECT_FALSE(automatic->isChecked());
}

TEST_F(StartStateTest, HiddenControlsStayHiddenWhenTheWindowShows) {
  // Children of a window not yet shown report isVisible() as false, so without this call the first
  // loop would prove nothing and the second would fail. Together the loops cover 1000 to 1019.
  ShowActive();
  for (int id : {1008, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018})
    EXPECT_FALSE(Dlg().Control(id)->isVisible()) << id;
  for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009, 1010, 1019})
    EXPECT_TRUE(Dlg().Control(id)->isVisible()) << id;
}

TEST_F(StartStateTest, StatusBarShowsTheStartTexts) {
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), QStringLiteral(u"COMに接続してください"));
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(1), QStringLiteral(u"未接続"));
}

TEST_F(StartStateTest, FocusIsOnTheReceivedDataView) {
  // focusWidget() is null while no window of the application is active, hence the wait.
  ShowActive();
  EXPECT_EQ(QApplication::focusWidget(), Dlg().Control(1000));
}

TEST_F(StartStateTest, MenuHasItsCommands) {
  const QList<QAction*> popups = Dlg().findChild<QMenuBar*>()->actions();
  ASSERT_EQ(popups.size(), 2);
  EXPECT_EQ(popups[0]->text(), QStringLiteral(u"ファイル(&F)"));
  EXPECT_EQ(popups[1]->text(), QStringLiteral(u"ヘルプ(&H)"));

  const QList<QAction*> file = popups[0]->menu()->actions();
  // Three commands and one separator make four; the size is asserted first because QList's
  // operator[] needs a valid index.
  ASSERT_EQ(file.size(), 4);
  // Pointers are compared here, not texts: the entry must be the very action that MenuCommand
  // returns for the id.
  EXPECT_EQ(file[0], Dlg().MenuCommand(32771));
  EXPECT_EQ(file[1], Dlg().MenuCommand(32772));
  EXPECT_TRUE(file[2]->isSeparator());
  EXPECT_EQ(file[3], Dlg().MenuCommand(32773));
  EXPECT_EQ(file[0]->text(), QStringLiteral(u"接続(&C)"));
  EXPECT_EQ(file[1]->text(), QStringLiteral(u"切断(&D)"));
  EXPECT_EQ(file[3]->text(), QStringLiteral(u"終了(&Q)"));

  const QList<QAction*> help = popups[1]->menu()->actions();
  ASSERT_EQ(help.size(), 1);
  EXPECT_EQ(help[0], Dlg().MenuCommand(32774));
  EXPECT_EQ(help[0]->text(), QStringLiteral(u"バージョン情報(&V)"));
}

TEST_F(StartStateTest, WindowCarriesIconWithThreeSizes) {
  const QList<QSize> sizes = Dlg().m_hIcon.availableSizes();
  for (int size : {16, 32, 48}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  // Copies of a QIcon share the cache key, so equality shows that the window carries m_hIcon
  // itself and not an icon that merely looks alike.
  EXPECT_EQ(Dlg().windowIcon().cacheKey(), Dlg().m_hIcon.cacheKey());
}

}  // namespace
}  // namespace vor::test
