// A port that comes with software flow control on: connecting turns it off, so a received
// 0x13 is data and stops no sending.
#include <termios.h>

#include "core/connected_fixture.h"

namespace vor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ConnectionFlowControlTest : public ConnectedFixture {};

TEST_F(ConnectionFlowControlTest, XoffFromTheDeviceIsShownAndStopsNoSend) {
  termios t{};
  ASSERT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
  t.c_iflag |= IXON | IXOFF | IXANY;
  t.c_cflag &= ~(CLOCAL | CREAD);
  ASSERT_EQ(tcsetattr(pty.SlaveFd(), TCSANOW, &t), 0);
  Connect(20);

  ASSERT_TRUE(pty.Write({0x13}));
  EXPECT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW) == std::u16string(u"\u0013 "); }));
  dlg.OnSend();
  EXPECT_EQ(pty.ReadExactly(5, std::chrono::seconds(3)), (Bytes{0x12, 0x34, 0x56, 0x78, 0x90}));

  ASSERT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
}

}  // namespace
}  // namespace vor::test
