// The device comes back under the same name (a new pseudo-terminal behind the same link, as a
// re-plugged adapter gets its name again): connecting works again without a restart.
#include <unistd.h>

#include "core/connected_fixture.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

class DeviceGoneReconnectTest : public ConnectedFixture {
 protected:
  void LinkPortTo(const PtyPair& device) {
    ::unlink(link_.c_str());
    ASSERT_EQ(::symlink(device.SlavePath().c_str(), link_.c_str()), 0);
  }
  std::string link_ = logs.path() + "/ttyVOR";
};

TEST_F(DeviceGoneReconnectTest, SameNameConnectsAgainAndAutoGoesOnFromItsLine) {
  LinkPortTo(pty);
  ChangeSettings(dlg, [&](Settings& s) { s.port = FromUtf8(link_); });
  std::vector<Bytes> lines;
  for (std::uint8_t i = 0; i < 16; ++i) lines.push_back({static_cast<std::uint8_t>(0x10 + i)});
  SetList(lines, true, false);
  Connect(10);
  ASSERT_EQ(pty.ReadExactly(3, milliseconds(3000)).size(), 3u);
  pty.CloseMaster();
  ::unlink(link_.c_str());  // the adapter's name goes with it
  ASSERT_TRUE(WaitFor([&] { return view.Pane(0).find(u"応答しなくなりました") != std::u16string::npos; }));
  // The action that shows the box is posted after the pane's text is set.
  ASSERT_TRUE(WaitFor([&] { return view.PostedWaiting() != 0; }));
  view.RunPosted();
  const std::uint32_t line = dlg.m_shared.Values().cmd_index;
  const std::u16string first_raw = dlg.RawFile();
  dlg.OnDisconnect();

  // Not back yet: the name is missing.
  dlg.OnConnect();
  EXPECT_FALSE(dlg.IsConnected());
  ASSERT_EQ(view.Messages().size(), 2u);
  EXPECT_EQ(view.Messages()[1].text.rfind(u"シリアルポートを開くことが出来ませんでした", 0), 0u);

  PtyPair back;
  LinkPortTo(back);
  // A new second gives the new connection a new pair of logs.
  std::this_thread::sleep_for(milliseconds(1100));
  dlg.OnConnect();
  ASSERT_TRUE(dlg.IsConnected());
  EXPECT_EQ(back.ReadExactly(1, milliseconds(3000)), Bytes{static_cast<std::uint8_t>(0x10 + line % 16)});
  ASSERT_TRUE(back.Write({'O', 'K'}));
  ASSERT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW).rfind(u"KO", 0) == 0; }));
  dlg.OnDisconnect();
  EXPECT_NE(dlg.RawFile(), first_raw);
  EXPECT_NE(ReadFileBytes(ToUtf8(dlg.BinFile())).find("OK"), std::string::npos);
  EXPECT_EQ(view.RunPosted(), 0u) << "the new connection told of no vanished device";
}

}  // namespace
}  // namespace vor::test
