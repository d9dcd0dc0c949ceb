// The window connected to a device: what the operator does through the widgets, what the
// device receives and what the window shows.
#include <atomic>
#include <filesystem>
#include <thread>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>

#include "connected_window_fixture.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

TEST_F(ConnectedWindowTest, MenuConnectShowsTheLogFileAndPortAndDisconnectShowsTheClosedPort) {
  const QString port = QString::fromStdString(pty_.SlavePath());
  Connect();
  const QString created = QStringLiteral(u"ログファイルを生成しました．");
  EXPECT_TRUE(Pane(0).startsWith(created + QString::fromStdString(logs_.path()) + "/BIN_"))
      << Pane(0).toStdString();
  EXPECT_TRUE(std::filesystem::exists(Pane(0).mid(created.size()).toStdString()))
      << Pane(0).toStdString();
  EXPECT_EQ(Pane(1), port);

  Disconnect();
  EXPECT_EQ(Pane(0), port + QStringLiteral(u"を切断しました"));
  EXPECT_EQ(Pane(1), QStringLiteral(u"未接続"));
  EXPECT_FALSE(Dlg().IsConnected());
}

TEST_F(ConnectedWindowTest, SendPutsTheTypedCommandOnTheLineAndEnterSendsNothing) {
  Connect();
  TypeCommand(QStringLiteral("48,49"));
  Click(IDC_SEND);
  EXPECT_EQ(Pane(0), QStringLiteral(u"H Iを送信しました"));
  EXPECT_EQ(DeviceReceives(2), (Bytes{0x48, 0x49}));

  QTest::keyClick(Dlg().Control(IDC_CMD), Qt::Key_Return);
  QTest::keyClick(Dlg().Control(IDC_CMD), Qt::Key_Enter);
  WaitTicks(3);
  EXPECT_EQ(pty_.ReadExactly(1, milliseconds(50)), Bytes{});
  EXPECT_EQ(Pane(0), QStringLiteral(u"H Iを送信しました"));
  EXPECT_EQ(Dlg().m_shared.Values().tx_pending, 0);
}

TEST_F(ConnectedWindowTest, ViewShowsTheAnswerNewestFirstInLinesOfItems) {
  ChangeSettings(Dlg(), [](Settings& s) { s.linefeed = 1; });  // two items a line
  Connect();
  ASSERT_TRUE(pty_.Write({'O', 'K'}));
  EXPECT_TRUE(WaitUntil([&] { return Text(IDC_RX_VIEW) == QStringLiteral("KO "); }))
      << Text(IDC_RX_VIEW).toStdString();
  ASSERT_TRUE(pty_.Write({' ', 'A', ' ', 'B'}));
  const QString items = QStringLiteral("B A \nKO ");
  EXPECT_TRUE(WaitUntil([&] { return Text(IDC_RX_VIEW) == items; }))
      << Text(IDC_RX_VIEW).toStdString();
  // The view keeps its text across the disconnection.
  Disconnect();
  EXPECT_EQ(Text(IDC_RX_VIEW), items);
}

// Received CR and LF bytes come newest first as LF CR: no CR LF pair, so no line break.
TEST_F(ConnectedWindowTest, ReceivedLineEndsDoNotBreakTheViewsLine) {
  Connect();
  ASSERT_TRUE(pty_.Write({'O', 'K', '\r', '\n'}));
  ASSERT_TRUE(pty_.Write({'A', 'B'}));
  auto* view = static_cast<QPlainTextEdit*>(Dlg().Control(IDC_RX_VIEW));
  ASSERT_TRUE(WaitUntil([&] { return Text(IDC_RX_VIEW).startsWith(QStringLiteral("BA")); }))
      << Text(IDC_RX_VIEW).toStdString();
  EXPECT_EQ(view->blockCount(), 1) << Text(IDC_RX_VIEW).toStdString();
  EXPECT_TRUE(Text(IDC_RX_VIEW).endsWith(QStringLiteral("KO "))) << Text(IDC_RX_VIEW).toStdString();
  EXPECT_EQ(Text(IDC_RX_VIEW).size(), 7) << "one character for each byte and the trailing space";
}

TEST_F(ConnectedWindowTest, ListLoadedThroughTheDialogGoesOutInAutoModeUntilLoopIsUnticked) {
  const std::string path = WriteListFile("two.cmd", "# two lines\r\n12,34\r\n;note\r\n56\r\n");
  QSignalSpy line_numbers(static_cast<QLineEdit*>(Dlg().Control(IDC_CMD_LINE)),
                          &QLineEdit::textChanged);
  Connect();
  LoadThroughDialog(path);
  EXPECT_EQ(Text(IDC_CMD_FILE), QString::fromStdString(path));
  EXPECT_EQ(Text(IDC_CMD_LINE), QStringLiteral("1"));
  EXPECT_EQ(Pane(0), QStringLiteral(u"コマンドリストを読み込みました  行数:2"));
  EXPECT_EQ(pty_.ReadExactly(1, milliseconds(100)), Bytes{}) << "sent before Auto";

  Click(IDC_AUTO_MODE);
  EXPECT_TRUE(Button(IDC_AUTO_MODE)->isChecked());
  EXPECT_EQ(DeviceReceives(6), (Bytes{0x12, 0x34, 0x56, 0x12, 0x34, 0x56}));
  const QRegularExpression interval(QStringLiteral(R"(^\d+\.\d$)"));
  EXPECT_TRUE(WaitUntil([&] { return interval.match(Text(IDC_INTERVAL)).hasMatch(); }))
      << Text(IDC_INTERVAL).toStdString();

  // Unticked, the list ends after its last line; the interval display goes on.
  Click(IDC_LOOP);
  ASSERT_TRUE(WaitUntil([&] { return Dlg().m_shared.Values().cmd_index == 2u; }));
  DrainDevice();
  WaitTicks(3);
  EXPECT_EQ(pty_.ReadExactly(1, milliseconds(50)), Bytes{});
  EXPECT_TRUE(WaitUntil([&] {
    return Text(IDC_CMD_LINE) == QStringLiteral("2") &&
           Pane(0) == QStringLiteral(u"Vを送信[AUTO]しました");
  })) << Text(IDC_CMD_LINE).toStdString() << " " << Pane(0).toStdString();
  EXPECT_TRUE(interval.match(Text(IDC_INTERVAL)).hasMatch()) << Text(IDC_INTERVAL).toStdString();

  // 1 from the load, then the number of each line as it went out (a text that repeats the one
  // shown is no change).
  QStringList shown;
  for (const QList<QVariant>& change : line_numbers) shown << change.at(0).toString();
  ASSERT_GE(shown.size(), 2);
  EXPECT_EQ(shown.front(), QStringLiteral("1"));
  EXPECT_EQ(shown.back(), QStringLiteral("2"));
  for (const QString& number : shown)
    EXPECT_TRUE(number == QStringLiteral("1") || number == QStringLiteral("2"))
        << shown.join(' ').toStdString();

  // Nothing from the ticks overwrites the disconnection's texts afterwards.
  Disconnect();
  QTest::qWait(100);
  EXPECT_EQ(Pane(0), QString::fromStdString(pty_.SlavePath()) + QStringLiteral(u"を切断しました"));
}

// The boxes are the operator's: loading, choosing Auto, connecting and disconnecting show the
// members, which already hold what was clicked.
TEST_F(ConnectedWindowTest, OperatorsBoxesSurviveLoadAutoConnectAndDisconnectAndCrcGoesOut) {
  Click(IDC_ADD_CRC);
  Click(IDC_LOOP);
  LoadThroughDialog(WriteListFile("one.cmds", "12,34\n"));
  Click(IDC_AUTO_MODE);
  const auto expect_operators_boxes = [&](const char* when) {
    EXPECT_TRUE(Button(IDC_ADD_CRC)->isChecked()) << when;
    EXPECT_FALSE(Button(IDC_LOOP)->isChecked()) << when;
    EXPECT_TRUE(Button(IDC_AUTO_MODE)->isChecked()) << when;
    EXPECT_EQ(Dlg().m_shared.Values().add_crc, 1) << when;
    EXPECT_EQ(Dlg().m_shared.Values().loop, 0) << when;
    EXPECT_EQ(Dlg().m_shared.Values().auto_mode, 1) << when;
  };
  expect_operators_boxes("after load and Auto");

  Connect();
  EXPECT_EQ(DeviceReceives(4), (Bytes{0x12, 0x34, 0x3E, 0x21}));
  EXPECT_TRUE(WaitUntil([&] { return Pane(0) == QStringLiteral(u"\u0012 4 > !を送信[AUTO]しました"); }))
      << Pane(0).toStdString();
  WaitTicks(3);
  EXPECT_EQ(pty_.ReadExactly(1, milliseconds(50)), Bytes{}) << "Loop was unticked";
  expect_operators_boxes("while connected");

  Disconnect();
  expect_operators_boxes("after disconnecting");
}

TEST_F(ConnectedWindowTest, AutoWithoutAFileWarnsAndGoesBackToManual) {
  bool inspected = false;
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"コマンドファイルが読み込まれていません"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ui_tests"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  Click(IDC_AUTO_MODE);
  EXPECT_TRUE(inspected);
  EXPECT_TRUE(Button(IDC_MANUAL_MODE)->isChecked());
  EXPECT_FALSE(Button(IDC_AUTO_MODE)->isChecked());
  EXPECT_EQ(Dlg().m_shared.Values().mode, 0);
  EXPECT_EQ(Dlg().m_shared.Values().auto_mode, 0);
}

TEST_F(ConnectedWindowTest, CancelledDialogKeepsTheListAndAutoModeGoing) {
  const std::string path = WriteListFile("alternate.cmd", "01\n02\n");
  LoadThroughDialog(path);
  Click(IDC_AUTO_MODE);
  Connect();
  EXPECT_EQ(DeviceReceives(2), (Bytes{0x01, 0x02}));

  CancelDialog();
  EXPECT_EQ(Text(IDC_CMD_FILE), QString::fromStdString(path));
  EXPECT_EQ(Dlg().m_shared.Values().cmd_count, 2u);
  EXPECT_EQ(Dlg().m_shared.Values().auto_mode, 1);
  EXPECT_TRUE(Button(IDC_AUTO_MODE)->isChecked());
  // The list goes on alternating from wherever it stood.
  DrainDevice();
  const Bytes next = DeviceReceives(4);
  ASSERT_EQ(next.size(), 4u);
  EXPECT_TRUE(next == (Bytes{1, 2, 1, 2}) || next == (Bytes{2, 1, 2, 1}));
}

TEST_F(ConnectedWindowTest, SecondWindowOnTheSamePortIsRefusedUntilTheFirstLetsGo) {
  Connect();
  CZarozoradDlg second{SettingsFile{}};
  second.SetProcessExit([](int) { ADD_FAILURE() << "the second window ended the run"; });
  second.LoadSettings(Dlg().CurrentSettings());
  bool inspected = false;
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"シリアルポートを開くことが出来ませんでした\nError code: 16\n") +
                               QString::fromStdString(pty_.SlavePath()) +
                               QStringLiteral(u": Device or resource busy"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  second.MenuCommand(ID_CONNECT)->trigger();
  EXPECT_TRUE(inspected);
  EXPECT_FALSE(second.IsConnected());
  EXPECT_EQ(second.m_wndStatusBar.Pane(1)->text(), QStringLiteral(u"未接続"));
  EXPECT_EQ(Pane(1), QString::fromStdString(pty_.SlavePath()));

  // The operator may try again once the first window has let go.
  Disconnect();
  second.MenuCommand(ID_CONNECT)->trigger();
  EXPECT_TRUE(second.IsConnected());
  EXPECT_EQ(second.m_wndStatusBar.Pane(1)->text(), QString::fromStdString(pty_.SlavePath()));
  second.MenuCommand(ID_DISCONNECT)->trigger();
}

// Counts the queued calls that reach one object, seen by the application.
class QueuedCallsTo : public QObject {
 public:
  explicit QueuedCallsTo(const QObject* target) : target_(target) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_ && event->type() == QEvent::MetaCall) ++count;
    return false;
  }

 private:
  const QObject* target_;
};

// Counts the bytes that reach the device, on a thread of its own, until it goes.
class DeviceByteCounter {
 public:
  explicit DeviceByteCounter(PtyPair& pty)
      : thread_([this, &pty] {
          while (!stop_) count += pty.ReadExactly(1 << 16, milliseconds(10)).size();
        }) {}
  ~DeviceByteCounter() {
    stop_ = true;
    thread_.join();
  }
  std::atomic<std::size_t> count{0};

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Every tick of a list of one-byte lines sets the interval, the line number and the message
// pane: a tick of 1 ms offers three texts a millisecond, which reach the window a few at a time.
TEST_F(ConnectedWindowTest, FastTicksDoNotFloodTheWindowsEventQueue) {
  LoadThroughDialog(WriteListFile("one_byte.cmd", "7E\n7E\n"));
  Click(IDC_AUTO_MODE);
  ChangeSettings(Dlg(), [](Settings& s) { s.step = 1; });
  DeviceByteCounter sent(pty_);  // one byte for each tick
  Connect();
  ASSERT_TRUE(WaitUntil([&] { return sent.count > 0; }));

  // The window looks at its queue every 20 ms, as a window busy elsewhere would; each look
  // finds the texts of all the ticks meanwhile in a single hand-over.
  constexpr int kLooks = 50;
  QueuedCallsTo calls(&Dlg());
  // The line number alternates, so most texts that reach the window change it.
  QSignalSpy shown(static_cast<QLineEdit*>(Dlg().Control(IDC_CMD_LINE)), &QLineEdit::textChanged);
  const std::size_t sent_before = sent.count;
  for (int look = 0; look < kLooks; ++look) {
    std::this_thread::sleep_for(milliseconds(20));
    QCoreApplication::processEvents();
  }
  const std::size_t ticks = sent.count - sent_before;
  const int hand_overs = calls.count;
  const int shown_lines = static_cast<int>(shown.count());
  Disconnect();

  EXPECT_GT(shown_lines, 0) << "the line number was not shown while the ticks ran";
  EXPECT_LT(static_cast<std::size_t>(hand_overs + shown_lines) * 5, ticks)
      << hand_overs << " hand-overs and " << shown_lines << " texts for " << ticks << " ticks";
  // At 1 ms a tick may overrun a deadline now and then; the disconnect text then counts them.
  EXPECT_TRUE(Pane(0).startsWith(QString::fromStdString(pty_.SlavePath()) +
                                 QStringLiteral(u"を切断しました")));
}

}  // namespace
}  // namespace vor::test
