// The line settings of a connection as the pseudo-terminal's termios holds them.
#include <termios.h>

#include "core/connected_fixture.h"

namespace vor::test {
namespace {

class ConnectionTermiosTest : public ConnectedFixture {};

// A pseudo-terminal keeps the speed, the stop bits, the parity kind and parity checking, but
// always runs 8 data bits without parity: the operator is told what it did not take.
struct LineCase {
  std::uint32_t baud;
  std::uint8_t byte_size;
  std::uint8_t parity;
  std::int32_t stop_bit;  // bit 0: parity checking
  std::uint8_t fpar;      // stop-bit code
  bool parodd, cmspar, cstopb, inpck;
  const char16_t* not_taken;  // the list of the warning, or empty
};

class LineSettingsTest : public ConnectedFixture, public testing::WithParamInterface<LineCase> {};

TEST_P(LineSettingsTest, ReadBackFromTheDevice) {
  const LineCase& c = GetParam();
  ChangeSettings(dlg, [&](Settings& s) {
    s.baudRate = c.baud;
    s.byteSize = c.byte_size;
    s.parity = c.parity;
    s.stopBit = c.stop_bit;
    s.fPar = c.fpar;
  });
  Connect(1000);
  LineSettings held;
  ASSERT_TRUE(dlg.m_hComm.GetState(held));
  EXPECT_EQ(held.BaudRate, c.baud);
  termios t{};
  ASSERT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
  EXPECT_EQ((t.c_cflag & PARODD) != 0, c.parodd);
  EXPECT_EQ((t.c_cflag & CMSPAR) != 0, c.cmspar);
  EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb);
  EXPECT_EQ((t.c_iflag & INPCK) != 0, c.inpck);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IGNBRK), 0u);
  const std::u16string not_taken = c.not_taken;
  if (not_taken.empty()) {
    EXPECT_TRUE(view.Messages().empty());
  } else {
    ASSERT_EQ(view.Messages().size(), 1u);
    EXPECT_EQ(view.Messages()[0].text,
              u"次の通信設定はポートに受け付けられませんでした\n" + not_taken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineSettingsTest,
    testing::Values(
        LineCase{9600, 8, 0, 1, 0, false, false, false, true, u""},
        LineCase{115200, 8, 0, 0, 2, false, false, true, false, u""},
        LineCase{19200, 7, 1, 0, 2, true, false, true, false, u"BYTESIZE: 7 → 8\nPARITY: 1 → 0"},
        LineCase{38400, 8, 2, 1, 0, false, false, false, true, u"PARITY: 2 → 0"},
        LineCase{57600, 8, 3, 1, 0, true, true, false, true, u"PARITY: 3 → 0"},
        // With 8 data bits the stop-bit setting of one and a half reads back as two.
        LineCase{4800, 5, 4, 0, 1, false, true, true, false,
                 u"BYTESIZE: 5 → 8\nPARITY: 4 → 0\nFPAR: 1 → 2"}));

TEST_F(ConnectionTermiosTest, ArbitraryBaudRateIsTaken) {
  ChangeSettings(dlg, [&](Settings& s) { s.baudRate = 250000; });
  Connect(1000);
  LineSettings actual;
  ASSERT_TRUE(dlg.m_hComm.GetState(actual));
  EXPECT_EQ(actual.BaudRate, 250000u);
  EXPECT_TRUE(view.Messages().empty());
}

}  // namespace
}  // namespace vor::test
