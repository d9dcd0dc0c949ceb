// Texts set from other threads reach the window without waiting, newest text first.
#include <atomic>
#include <thread>

#include "app/text.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

// Counts the queued calls that reach an object.
class QueuedCallCounter : public QObject {
 public:
  // A plain int is enough, since Qt runs an event filter in the thread of the watched object, here
  // the window's.
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++count;
    // False passes the event on; true would swallow the hand-over and the texts would never show.
    return false;
  }
};

class LatestWinsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Comes after the base SetUp, and counts only events sent to the window object itself, where
    // the hand-overs arrive.
    Dlg().installEventFilter(&queued_calls_);
  }

  QueuedCallCounter queued_calls_;
};

// The worker sets 200000 texts for two targets while the window's thread waits in join. All of
// them must share one queued call, and each target must show its own last text, 100000 and "pane
// 100000".
TEST_F(LatestWinsTest, FloodFromAWorkerQueuesOneHandOverAndShowsTheLastText) {
  constexpr int kPosts = 100000;
  std::thread worker([this] {
    for (int i = 1; i <= kPosts; ++i) {
      Dlg().SetControlText(IDC_INTERVAL, FormatText("%d", i));
      Dlg().SetPaneText(0, FormatText("pane %d", i));
    }
  });
  worker.join();  // this thread handles no event meanwhile
  EXPECT_EQ(Text(IDC_INTERVAL), QString()) << "shown before this thread applied it";

  QCoreApplication::processEvents();
  EXPECT_EQ(queued_calls_.count, 1);
  EXPECT_EQ(Text(IDC_INTERVAL), QString::number(kPosts));
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), QStringLiteral("pane %1").arg(kPosts));
}

TEST_F(LatestWinsTest, WorkerAndUserInterfaceThreadRunTogether) {
  constexpr int kPosts = 100000;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 1; i <= kPosts; ++i) Dlg().SetControlText(IDC_RX_VIEW, FormatText("%d ", i));
    done = true;
  });
  while (!done) QCoreApplication::processEvents();
  worker.join();
  // The last text follows within the shortest interval between two shows.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text(IDC_RX_VIEW) == QStringLiteral("%1 ").arg(kPosts); }))
      << Text(IDC_RX_VIEW).toStdString();
  // Only an upper bound, because how many hand-overs occur depends on how the two threads
  // interleave.
  EXPECT_LE(queued_calls_.count, kPosts);
}

// A text that counts how often it is made.
class CountingSource : public TextSource {
 public:
  std::u16string Text() const override {
    // Counted in a const method, hence mutable, and atomic because the source is shared between
    // the worker and the window's thread.
    ++builds;
    return FormatText("%d ", value.load());
  }
  std::atomic<int> value{0};
  mutable std::atomic<int> builds{0};
};

TEST_F(LatestWinsTest, TextFromASourceIsMadeOnlyWhenShown) {
  constexpr int kPosts = 100000;
  CountingSource source;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 1; i <= kPosts; ++i) {
      // Stored before the post, so a text made for this post shows i or a later number, never an
      // earlier one.
      source.value = i;
      Dlg().SetControlTextSource(IDC_RX_VIEW, source);
    }
    done = true;
  });
  while (!done) QCoreApplication::processEvents();
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text(IDC_RX_VIEW) == QStringLiteral("%1 ").arg(kPosts); }))
      << Text(IDC_RX_VIEW).toStdString();
  // Made once per hand-over at most, not once per post.
  EXPECT_LT(source.builds.load(), kPosts / 10);
}

TEST_F(LatestWinsTest, TooltipFromAWorkerReachesTheControlAndLeavesItsText) {
  // Set on the window's own thread, so it shows at once; the 1001 tips that follow must not
  // disturb it.
  Dlg().SetControlText(IDC_INTERVAL, u"10.0");
  std::thread worker([this] {
    for (int i = 0; i <= 1000; ++i) Dlg().SetControlTip(IDC_INTERVAL, FormatText("スキップした周期: %d", i));
  });
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return Dlg().Control(IDC_INTERVAL)->toolTip() == QStringLiteral(u"スキップした周期: 1000");
  }));
  EXPECT_EQ(Text(IDC_INTERVAL), QStringLiteral("10.0"));
}

TEST_F(LatestWinsTest, TextSetOnTheWindowThreadShowsAtOnceAndBeatsAnOlderWaitingOne) {
  std::thread worker([this] { Dlg().SetPaneText(0, u"older, from the worker"); });
  // After the join the older text is certainly waiting and not yet applied, which fixes the order
  // this test needs.
  worker.join();
  Dlg().SetPaneText(0, u"newer, from the window");
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), QStringLiteral("newer, from the window"));
  // Runs the hand-over the worker left queued; it must not bring the older text back over the
  // newer one.
  QCoreApplication::processEvents();
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), QStringLiteral("newer, from the window"));
}

TEST_F(LatestWinsTest, TargetsKeepTheirOwnNewestTexts) {
  std::thread worker([this] {
    Dlg().SetControlText(IDC_CMD_FILE, u"/tmp/list.cmd");
    Dlg().SetControlText(IDC_CMD_LINE, u"1");
    Dlg().SetPaneText(1, u"COM1");
    // Second text for the same control: it replaces the waiting "1" and leaves the other targets'
    // texts alone.
    Dlg().SetControlText(IDC_CMD_LINE, u"2");
  });
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(Text(IDC_CMD_FILE), QStringLiteral("/tmp/list.cmd"));
  EXPECT_EQ(Text(IDC_CMD_LINE), QStringLiteral("2"));
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(1), QStringLiteral("COM1"));
  // Pane 0 was not set by the worker, so it must still show its starting text.
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), QStringLiteral(u"COMに接続してください"));
}

TEST_F(LatestWinsTest, ViewShowsCrLfAsALineBreak) {
  // Called on the window's thread, so the text can be read back without handling events first.
  Dlg().SetControlText(IDC_RX_VIEW, u"5 4 \r\n3 2 \r\n1 ");
  EXPECT_EQ(Text(IDC_RX_VIEW), QStringLiteral("5 4 \n3 2 \n1 "));
}

}  // namespace
}  // namespace vor::test
