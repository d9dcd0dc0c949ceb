// The bound members follow the controls as the operator works them, and the data exchange in
// both directions.
#include <QAbstractButton>
#include <QLineEdit>

#include "window_fixture.h"

namespace vor::test {
namespace {

using BindingsTest = WindowTest;

// The cast is unchecked, so the id must be that of a button, check box or radio.
QAbstractButton* Button(CZarozoradDlg& dlg, int id) {
  return static_cast<QAbstractButton*>(dlg.Control(id));
}

TEST_F(BindingsTest, MembersFollowTheOperatorsClicksAndTyping) {
  ShowActive();
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  QTest::mouseClick(Button(Dlg(), 1005), Qt::LeftButton);
  Dlg().Control(1010)->setFocus();
  // Selecting the old text first makes the typed keys replace it instead of adding to it.
  static_cast<QLineEdit*>(Dlg().Control(1010))->selectAll();
  QTest::keyClicks(Dlg().Control(1010), "AA,BB");
  {
    // The lock covers the reads alone and is released before the next click, whose handling may
    // need it.
    PiLock hold(Dlg().m_lock);
    EXPECT_EQ(Dlg().m_bAddCrc, 1);
    // Loop starts ticked, so its one click gives 0, while the same single click turns the CRC box
    // on.
    EXPECT_EQ(Dlg().m_bLoop, 0);
    EXPECT_EQ(Dlg().m_strCmd, u"AA,BB");
  }
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  PiLock hold(Dlg().m_lock);
  EXPECT_EQ(Dlg().m_bAddCrc, 0);
}

TEST_F(BindingsTest, ModeFollowsTheRadios) {
  // The radio is switched by code, not by a click, and the member must follow that as well.
  Button(Dlg(), 1002)->setChecked(true);
  {
    PiLock hold(Dlg().m_lock);
    EXPECT_EQ(Dlg().m_nMode, 1);
  }
  Button(Dlg(), 1001)->setChecked(true);
  PiLock hold(Dlg().m_lock);
  EXPECT_EQ(Dlg().m_nMode, 0);
}

TEST_F(BindingsTest, ShowingTheMembersKeepsTheOperatorsChange) {
  ShowActive();
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  // This copies the members to the controls. Had the click not reached m_bAddCrc at once, the old
  // value would untick the box here.
  Dlg().UpdateData(false);
  EXPECT_TRUE(Button(Dlg(), 1006)->isChecked());
  PiLock hold(Dlg().m_lock);
  EXPECT_EQ(Dlg().m_bAddCrc, 1);
}

TEST_F(BindingsTest, UpdateDataFalseShowsTheMembers) {
  {
    PiLock hold(Dlg().m_lock);
    Dlg().m_nMode = 1;
    Dlg().m_bLoop = 0;
    Dlg().m_bAddCrc = 1;
    Dlg().m_strCmd = u"01,02,03,A1,B0";
    // The index counts from control 1011, so entry 6 belongs to 1017 and entry 7 to 1018; 1011
    // itself, entry 0, stays empty below.
    Dlg().m_strAux[6] = u"A1";
    Dlg().m_strAux[7] = u"B0";
  }
  Dlg().UpdateData(false);
  EXPECT_FALSE(Button(Dlg(), 1001)->isChecked());
  EXPECT_TRUE(Button(Dlg(), 1002)->isChecked());
  EXPECT_FALSE(Button(Dlg(), 1005)->isChecked());
  EXPECT_TRUE(Button(Dlg(), 1006)->isChecked());
  EXPECT_EQ(Text(1010), QStringLiteral("01,02,03,A1,B0"));
  EXPECT_EQ(Text(1017), QStringLiteral("A1"));
  EXPECT_EQ(Text(1018), QStringLiteral("B0"));
  EXPECT_EQ(Text(1011), QString());
}

TEST_F(BindingsTest, UpdateDataTrueTakesTheControls) {
  for (int id : {1010, 1011}) {
    // With signals blocked, the members cannot follow the edit as it happens, so the values
    // checked below must come from UpdateData(true).
    const QSignalBlocker quiet(Dlg().Control(id));  // so that only the exchange can carry it
    static_cast<QLineEdit*>(Dlg().Control(id))->setText(QStringLiteral("7F"));
  }
  {
    const QSignalBlocker quiet(Button(Dlg(), 1005));
    Button(Dlg(), 1005)->setChecked(false);
  }
  Dlg().UpdateData(true);
  PiLock hold(Dlg().m_lock);
  EXPECT_EQ(Dlg().m_strCmd, u"7F");
  EXPECT_EQ(Dlg().m_strAux[0], u"7F");
  EXPECT_EQ(Dlg().m_bLoop, 0);
  // Manual was left selected, and the exchange reads that back as 0.
  EXPECT_EQ(Dlg().m_nMode, 0);
}

TEST_F(BindingsTest, ModeThatNamesNoRadioSelectsNone) {
  {
    PiLock hold(Dlg().m_lock);
    // Modes 0 and 1 stand for the two radios. With -1 both must go off, and reading them back must
    // give -1 again, not a default of 0.
    Dlg().m_nMode = -1;
  }
  Dlg().UpdateData(false);
  EXPECT_FALSE(Button(Dlg(), 1001)->isChecked());
  EXPECT_FALSE(Button(Dlg(), 1002)->isChecked());
  Dlg().UpdateData(true);
  PiLock hold(Dlg().m_lock);
  EXPECT_EQ(Dlg().m_nMode, -1);
}

}  // namespace
}  // namespace vor::test
