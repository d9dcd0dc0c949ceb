#pragma once
// The real main window wired to a pseudo-terminal that plays the device, driven the way an
// operator drives it: menu commands, clicks, typing and the real file dialog.
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/text.h"
#include "support/dlg_state.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace vor::test {

using Bytes = std::vector<std::uint8_t>;

constexpr int kWaitLimitMs = 5000;

class ConnectedWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ChangeSettings(Dlg(), [&](Settings& s) {
      s.port = FromUtf8(pty_.SlavePath());
      s.logPath = FromUtf8(logs_.path());
      s.step = 20;
    });
    ShowActive();
  }

  // The window must let go of the device before the pseudo-terminal goes.
  void TearDown() override { Dlg().MenuCommand(ID_DISCONNECT)->trigger(); }

  void Connect() {
    Dlg().MenuCommand(ID_CONNECT)->trigger();
    ASSERT_TRUE(Dlg().IsConnected()) << Pane(0).toStdString();
  }
  void Disconnect() { Dlg().MenuCommand(ID_DISCONNECT)->trigger(); }

  // The pane's text as the program set it (its label shows control characters as symbols).
  QString Pane(int pane) { return Dlg().m_wndStatusBar.PaneText(pane); }

  QAbstractButton* Button(int id) { return static_cast<QAbstractButton*>(Dlg().Control(id)); }
  void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

  // Replaces the command edit's text by typing, as the operator does.
  void TypeCommand(const QString& text) {
    QWidget* edit = Dlg().Control(IDC_CMD);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    ASSERT_EQ(Text(IDC_CMD), text);
  }

  // Waits with the window's events handled meanwhile; returns whether pred came true.
  template <typename Pred>
  static bool WaitUntil(Pred pred) {
    return QTest::qWaitFor(pred, kWaitLimitMs);
  }

  // The next n bytes that reach the device (fewer when the limit runs out), with the window's
  // events handled meanwhile.
  Bytes DeviceReceives(std::size_t n) {
    Bytes got;
    WaitUntil([&] {
      const Bytes more = pty_.ReadExactly(n - got.size(), std::chrono::milliseconds(5));
      got.insert(got.end(), more.begin(), more.end());
      return got.size() >= n;
    });
    return got;
  }

  // Throws away what the device has received so far.
  void DrainDevice() { pty_.ReadExactly(1 << 16, std::chrono::milliseconds(20)); }

  // Waits until at least n more ticks have run (each tick stores a new elapsed time).
  void WaitTicks(int n) {
    double last = Dlg().m_shared.Values().elapsed_ms;
    int seen = 0;
    ASSERT_TRUE(WaitUntil([&] {
      const double now = Dlg().m_shared.Values().elapsed_ms;
      if (now != last) ++seen;
      last = now;
      return seen >= n;
    }));
  }

  // A command list file in a folder of its own.
  std::string WriteListFile(const std::string& name, const std::string& bytes) {
    const std::string path = lists_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Clicks "..." and chooses the file in the real dialog: its path in the name field, then "Open".
  void LoadThroughDialog(const std::string& path) {
    bool chosen = false;
    WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      // Set rather than typed: typing opens the completer's popup, which would take the click.
      name->setText(QString::fromStdString(path));
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_NE(buttons, nullptr);
      QPushButton* open = buttons->button(QDialogButtonBox::Open);
      ASSERT_NE(open, nullptr);
      ASSERT_TRUE(open->isEnabled());
      QTest::mouseClick(open, Qt::LeftButton);
      chosen = !dialog->isVisible();
    });
    Click(IDC_BROWSE);
    EXPECT_TRUE(chosen);
  }

  // Clicks "..." and cancels the dialog.
  void CancelDialog() {
    WhenModalOpens([](QWidget* modal) {
      ASSERT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
      static_cast<QDialog*>(modal)->reject();
    });
    Click(IDC_BROWSE);
  }

  PtyPair pty_;
  TempFolder logs_;
  TempFolder lists_;
};

}  // namespace vor::test
