// The window as assistive tools (screen readers, test robots) see it through Qt's accessibility
// interface: names, roles, labels, and the mode radios' actions, which work as clicks do.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>

#include "support/dlg_state.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

// Control ids of the two mode radios, and the longest wait for a mode change to reach the shared
// values.
constexpr int kManual = 1001;
constexpr int kAuto = 1002;
constexpr int kWaitLimitMs = 5000;

class AccessibilityTest : public WindowTest {
 protected:
  // Qt owns the interface and keeps it in a cache, so the tests do not delete it. Asking again for
  // the same control gives the same pointer, which the group test relies on when it compares
  // child(0) and child(1) with it.
  QAccessibleInterface* Accessible(int id) {
    return QAccessible::queryAccessibleInterface(Dlg().Control(id));
  }

  // Checks that the control offers the action before doing it, since doAction reports nothing
  // back. A failed ASSERT returns from this helper only; the calling test goes on.
  void ChooseThroughTheTool(int id, const QString& action) {
    QAccessibleActionInterface* actions = Accessible(id)->actionInterface();
    ASSERT_NE(actions, nullptr) << id;
    ASSERT_TRUE(actions->actionNames().contains(action)) << id;
    actions->doAction(action);
  }

  // Polls while events are processed, so that a change made by a handler has time to arrive. on is
  // 1 for "Auto" and 0 for "マニュアル"; auto_mode and mode must both have that value.
  bool AutoModeBecomes(BOOL32 on) {
    return QTest::qWaitFor(
        [&] {
          // One copy for each poll, so that both fields are compared from the same reading.
          const SharedValues values = Dlg().m_shared.Values();
          return values.auto_mode == on && values.mode == on;
        },
        kWaitLimitMs);
  }

  // With a list path in place, choosing "Auto" is no longer refused; the tests call this before
  // they expect mode 1.
  void GiveAListPath() { test::PutList(Dlg(), {}, u"/tmp/list.cmd"); }

  // The cast is unchecked: id must name a button, such as a radio or a check box.
  bool Checked(int id) { return static_cast<QAbstractButton*>(Dlg().Control(id))->isChecked(); }

  // The refusal of "Auto" without a list: the warning, then the radios back on "マニュアル".
  void ExpectRefusal(ModalWatch& watch) {
    // Without a warning the state checks below would mean little, as the radios may never have
    // left "マニュアル".
    ASSERT_TRUE(watch.Seen()) << "no warning";
    EXPECT_TRUE(AutoModeBecomes(0));
    EXPECT_TRUE(Checked(kManual));
    EXPECT_FALSE(Checked(kAuto));
    // Asked separately from the widget, so that a tool is not told that "Auto" is on after the
    // refusal.
    EXPECT_FALSE(Accessible(kAuto)->state().checked);
  }

  // Runs as the handler of a ModalWatch. The click on OK is what lets the window go on; a modal
  // that is not a message box fails the ASSERT and is not closed here.
  static void ExpectWarningAndClose(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"コマンドファイルが読み込まれていません"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    box->button(QMessageBox::Ok)->click();
  }
};

TEST_F(AccessibilityTest, ControlsHaveNamesRolesAndDescriptions) {
  ShowActive();
  const struct {
    int id;
    QAccessible::Role role;
    const char16_t* name;
  } controls[] = {
      {1000, QAccessible::EditableText, u"受信データ"},
      {1001, QAccessible::RadioButton, u"マニュアル"},
      {1002, QAccessible::RadioButton, u"Auto"},
      {1003, QAccessible::EditableText, u"Autoモード設定"},
      {1004, QAccessible::Button, u"..."},
      {1005, QAccessible::CheckBox, u"Loop"},
      {1006, QAccessible::CheckBox, u"CRC付加"},
      {1007, QAccessible::EditableText, u"TimerStep[ms]"},
      {1009, QAccessible::Button, u"Send"},
      {1010, QAccessible::EditableText, u"コマンド[HEX]"},
      {1019, QAccessible::EditableText, u"行目"},
  };
  for (const auto& c : controls) {
    QAccessibleInterface* accessible = Accessible(c.id);
    ASSERT_NE(accessible, nullptr) << c.id;
    EXPECT_EQ(accessible->role(), c.role) << c.id;
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(c.name)) << c.id;
    EXPECT_TRUE(accessible->state().focusable) << c.id;
  }
  EXPECT_EQ(Accessible(1004)->text(QAccessible::Description),
            QStringLiteral(u"コマンドファイルを開く"));
  // The names are for the tools only: the controls show what they showed.
  EXPECT_EQ(Text(1000), QString());
  EXPECT_EQ(Text(1004), QStringLiteral("..."));
}

// The link is followed both ways: from the edit, the Label relation must lead to exactly one
// interface, and the QLabel behind that must name the same edit as its buddy.
TEST_F(AccessibilityTest, StaticLabelsAreBuddiesOfTheEditsTheyLabel) {
  for (const auto& [id, label] : {std::pair{1019, u"行目"}, std::pair{1007, u"TimerStep[ms]"}}) {
    const auto labels = Accessible(id)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << id;
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QString::fromUtf16(label)) << id;
    auto* widget = qobject_cast<QLabel*>(labels.front().first->object());
    ASSERT_NE(widget, nullptr) << id;
    EXPECT_EQ(widget->buddy(), Dlg().Control(id)) << id;
  }
}

TEST_F(AccessibilityTest, HiddenControlsAreNotOfferedAsFocusable) {
  // The window has to be shown first, or the controls would be invisible merely because their
  // window is.
  ShowActive();
  for (int id : {1008, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018}) {
    const QAccessible::State state = Accessible(id)->state();
    EXPECT_TRUE(state.invisible) << id;
    EXPECT_FALSE(state.focusable) << id;
  }
}

TEST_F(AccessibilityTest, ModeRadiosAreOneGroupUnderTheirFrame) {
  QAccessibleInterface* group = Accessible(kManual)->parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Accessible(kAuto)->parent(), group);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral(u"モード選択"));
  // An ASSERT, because the lines below use both children; their order is the order in which a tool
  // meets them.
  ASSERT_EQ(group->childCount(), 2);
  EXPECT_EQ(group->child(0), Accessible(kManual));
  EXPECT_EQ(group->child(1), Accessible(kAuto));
  EXPECT_TRUE(Accessible(kManual)->state().checkable);
  EXPECT_TRUE(Accessible(kManual)->state().checked);
  EXPECT_FALSE(Accessible(kAuto)->state().checked);
}

TEST_F(AccessibilityTest, ChoosingAutoThroughTheToolWithoutAListWarnsAndStaysManual) {
  ShowActive();
  // Tools may toggle a radio or press it, and both ways must end in the same refusal. The second
  // round can start from "マニュアル" because ExpectRefusal has checked that the radios went back.
  for (const QString& action :
       {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
    // Made before the action, so that it is already watching when the warning opens; each round
    // has a watch of its own.
    ModalWatch warning(ExpectWarningAndClose);
    ChooseThroughTheTool(kAuto, action);
    ExpectRefusal(warning);
  }
}

TEST_F(AccessibilityTest, ChoosingTheModesThroughTheToolRunsTheirHandlers) {
  ShowActive();
  GiveAListPath();
  ChooseThroughTheTool(kAuto, QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(AutoModeBecomes(1));
  EXPECT_TRUE(Checked(kAuto));
  EXPECT_TRUE(Accessible(kAuto)->state().checked);
  // Toggling the other radio is the way back: it takes the mode to 0 without a warning.
  ChooseThroughTheTool(kManual, QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(AutoModeBecomes(0));
  EXPECT_TRUE(Checked(kManual));
}

TEST_F(AccessibilityTest, ArrowKeysAndSpaceChooseTheModesAsClicksDo) {
  ShowActive();
  // The click gives the radio the keyboard focus, from which the arrow key below moves on.
  QTest::mouseClick(Dlg().Control(kManual), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), Dlg().Control(kManual));
  {
    ModalWatch warning(ExpectWarningAndClose);
    // No list has been given yet, so the move to "Auto" brings the warning just as a click would.
    QTest::keyClick(Dlg().Control(kManual), Qt::Key_Right);
    ExpectRefusal(warning);
  }
  GiveAListPath();
  ShowActive();  // the window again, once the warning has gone
  Dlg().Control(kManual)->setFocus();
  // With two radios in the group, an arrow in any of the four directions leads to the other one.
  // Up from "マニュアル" and Right from "Auto" wrap round the ends; the last three steps show Right
  // going back and forth.
  const struct {
    Qt::Key key;
    int chosen;
  } steps[] = {{Qt::Key_Down, kAuto},   {Qt::Key_Left, kManual}, {Qt::Key_Up, kAuto},
               {Qt::Key_Right, kManual}, {Qt::Key_Right, kAuto}, {Qt::Key_Right, kManual}};
  // The radio that has the focus, to which the next key must be sent.
  int at = kManual;
  for (const auto& step : steps) {
    QTest::keyClick(Dlg().Control(at), step.key);
    at = step.chosen;
    EXPECT_TRUE(AutoModeBecomes(step.chosen == kAuto ? 1 : 0)) << step.key;
    EXPECT_EQ(QApplication::focusWidget(), Dlg().Control(step.chosen)) << step.key;
    EXPECT_TRUE(Checked(step.chosen)) << step.key;
  }
  // The steps end on "マニュアル". Focus set by code does not choose "Auto" by itself, so it is Space
  // that brings mode 1.
  Dlg().Control(kAuto)->setFocus();
  QTest::keyClick(Dlg().Control(kAuto), Qt::Key_Space);
  EXPECT_TRUE(AutoModeBecomes(1));
}

}  // namespace
}  // namespace vor::test
