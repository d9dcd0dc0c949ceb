// The bound members follow the controls as the operator works them, and the data exchange in
// both directions.
#include <QAbstractButton>
#include <QLineEdit>

#include "window_fixture.h"

namespace vor::test {
namespace {

using BindingsTest = WindowTest;

// The cast is unchecked: id must name a radio, a check box or a push button.
QAbstractButton* Button(CZarozoradDlg& dlg, int id) {
  return static_cast<QAbstractButton*>(dlg.Control(id));
}

// UpdateData is not called here, so the values must have come through the controls' own signals.
// One click brings loop to 0 and add_crc to 1: Loop starts ticked, the CRC box does not.
TEST_F(BindingsTest, MembersFollowTheOperatorsClicksAndTyping) {
  ShowActive();
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  QTest::mouseClick(Button(Dlg(), 1005), Qt::LeftButton);
  Dlg().Control(1010)->setFocus();
  // Selected so that the typing replaces the present text instead of adding to it.
  static_cast<QLineEdit*>(Dlg().Control(1010))->selectAll();
  QTest::keyClicks(Dlg().Control(1010), "AA,BB");
  {
    const SharedValues values = Dlg().m_shared.Values();
    EXPECT_EQ(values.add_crc, 1);
    EXPECT_EQ(values.loop, 0);
    EXPECT_EQ(values.cmd, u"AA,BB");
  }
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  const SharedValues values = Dlg().m_shared.Values();
  EXPECT_EQ(values.add_crc, 0);
}

TEST_F(BindingsTest, ModeFollowsTheRadios) {
  // setChecked emits toggled but not clicked, so the mode has to follow the radio's state and not
  // the mouse.
  Button(Dlg(), 1002)->setChecked(true);
  {
    const SharedValues values = Dlg().m_shared.Values();
    EXPECT_EQ(values.mode, 1);
  }
  Button(Dlg(), 1001)->setChecked(true);
  const SharedValues values = Dlg().m_shared.Values();
  EXPECT_EQ(values.mode, 0);
}

TEST_F(BindingsTest, ShowingTheMembersKeepsTheOperatorsChange) {
  ShowActive();
  QTest::mouseClick(Button(Dlg(), 1006), Qt::LeftButton);
  // This writes the members into the controls: had the click not reached add_crc, the box would
  // lose its tick here.
  Dlg().UpdateData(false);
  EXPECT_TRUE(Button(Dlg(), 1006)->isChecked());
  const SharedValues values = Dlg().m_shared.Values();
  EXPECT_EQ(values.add_crc, 1);
}

// The indexes follow the control ids: texts[0] belongs to 1010, texts[7] to 1017 and texts[8] to
// 1018, while checks holds 1005 and then 1006. texts[1] is left empty, and so 1011 must be too.
TEST_F(BindingsTest, UpdateDataFalseShowsTheMembers) {
  BoundValues values;
  values.mode = 1;
  values.checks = {0, 1};
  values.texts[0] = u"01,02,03,A1,B0";
  values.texts[7] = u"A1";
  values.texts[8] = u"B0";
  Dlg().m_shared.StoreBoundValues(values);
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
    const QSignalBlocker quiet(Dlg().Control(id));  // so that only the exchange can carry it
    static_cast<QLineEdit*>(Dlg().Control(id))->setText(QStringLiteral("7F"));
  }
  {
    const QSignalBlocker quiet(Button(Dlg(), 1005));
    // Loop starts ticked, so clearing it with its signals blocked leaves the member behind until
    // the exchange.
    Button(Dlg(), 1005)->setChecked(false);
  }
  Dlg().UpdateData(true);
  const SharedValues values = Dlg().m_shared.Values();
  EXPECT_EQ(values.cmd, u"7F");
  EXPECT_EQ(values.aux[0], u"7F");
  EXPECT_EQ(values.loop, 0);
  EXPECT_EQ(values.mode, 0);
}

TEST_F(BindingsTest, ModeThatNamesNoRadioSelectsNone) {
  // -1 stands for no radio chosen. It must clear both radios, and the exchange back must give -1
  // again rather than fall to 0, which is "マニュアル".
  Dlg().m_shared.StoreBoundMode(-1);
  Dlg().UpdateData(false);
  EXPECT_FALSE(Button(Dlg(), 1001)->isChecked());
  EXPECT_FALSE(Button(Dlg(), 1002)->isChecked());
  Dlg().UpdateData(true);
  const SharedValues values = Dlg().m_shared.Values();
  EXPECT_EQ(values.mode, -1);
}

}  // namespace
}  // namespace vor::test
